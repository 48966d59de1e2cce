#pragma once

#include "features/integrity/presentation/integrity_cubit.h"

#include <QFrame>

#include <memory>

class AppLabel;
class QPushButton;

// The home page's line about the weighing journal: red "Integrite: N pesee(s) modifiee(s) hors de
// Tarvelo" with the codes when the last verification found changes (or could not read the file),
// a quiet line otherwise, and "Verifier l'integrite" to verify again. Starts a verification when
// none has run yet or the file has changed since the last one, so its counts are never of the past.
class IntegrityBanner : public QFrame {
    Q_OBJECT
public:
    explicit IntegrityBanner(std::shared_ptr<IntegrityCubit> integrity, QWidget *parent = nullptr);

    // "Integrite: 2 pesee(s) modifiee(s) hors de Tarvelo", followed by the first finding about the
    // journal as a whole ("fin du journal coupee: ..."), or that finding alone.
    static QString headline(const JournalVerification &verification);

private:
    void _show(const IntegrityState &state);
    void _setAlarm(bool alarm);

    std::shared_ptr<IntegrityCubit> _integrity;
    AppLabel *_text;
    AppLabel *_codes;
    QPushButton *_verify;
};
