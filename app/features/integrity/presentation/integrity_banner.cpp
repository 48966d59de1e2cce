/*
 * Shows the state of the integrity verification as a line of text, a list of codes and a button.
 * The button and the constructor only ask the shared cubit for a verification; what appears on
 * screen comes back through the observed state, which _show turns into texts, visibility and
 * colours. Because the cubit outlives the banner, a banner built later can meet a result that is
 * already there.
 */
#include "features/integrity/presentation/integrity_banner.h"

#include "core/common/app_label.h"
#include "core/utils/overloaded.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// The codes shown on the banner; `tarvelo verify` lists every one with what differs.
constexpr int shownCodes = 30;
} // namespace

IntegrityBanner::IntegrityBanner(std::shared_ptr<IntegrityCubit> integrity, QWidget *parent)
    : QFrame(parent), _integrity(std::move(integrity)), _text(new AppLabel(this)), _codes(new AppLabel(this)),
      _verify(new QPushButton(QStringLiteral("Verifier l'integrite"), this))
{
    setObjectName(QStringLiteral("integrityBanner"));
    _text->setObjectName(QStringLiteral("integrityBannerText"));
    _codes->setObjectName(QStringLiteral("integrityBannerCodes"));
    _codes->setWordWrap(true);
    _verify->setObjectName(QStringLiteral("verifyIntegrityButton"));
    connect(_verify, &QPushButton::clicked, this, [this] { _integrity->verify(); });

    auto *texts = new QVBoxLayout;
    texts->addWidget(_text);
    texts->addWidget(_codes);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(12, 8, 12, 8);
    layout->addLayout(texts, 1);
    layout->addWidget(_verify, 0, Qt::AlignVCenter);

    // Observed before the request below, so that the states this request brings about reach the
    // banner. The state is read from the cubit, not from the callback's argument.
    _integrity->observe(this, [this](const auto &) { _show(_integrity->state()); });
    _integrity->verifyUnlessCurrent();
}

QString IntegrityBanner::headline(const JournalVerification &verification)
{
    // Counts weighings, not findings: a weighing with both a broken chain and a differing row
    // counts once.
    const int changed = verification.changedWeighingCount();
    QStringList parts;
    if (changed > 0) {
        parts << QStringLiteral("%1 pesee(s) modifiee(s) hors de Tarvelo").arg(changed);
    }
    // What concerns the journal as a whole (no journal, events cut out of it) is said in full.
    for (const JournalFinding &finding : verification.findings) {
        // Only the first such finding goes in the headline, to keep it to one line's worth of
        // text.
        if (finding.isAboutTheJournal()) {
            parts << finding.detail;
            break;
        }
    }
    return QStringLiteral("Integrite: ") + parts.join(QStringLiteral(" ; "));
}

void IntegrityBanner::_show(const IntegrityState &state)
{
    std::visit(Overloaded{[this](const IntegrityInitial &) {
                              _text->setText(QString());
                              _codes->hide();
                              _setAlarm(false);
                          },
                          [this](const IntegrityChecking &) {
                              _text->setText(QStringLiteral("Verification de l'integrite en cours..."));
                              _codes->hide();
                              _setAlarm(false);
                          },
                          [this](const IntegrityChecked &checked) {
                              const JournalVerification &verification = checked.verification;
                              if (verification.intact()) {
                                  _text->setText(QStringLiteral("Integrite verifiee: %1 pesee(s), journal intact").arg(verification.weighingCount));
                                  _codes->hide();
                                  _setAlarm(false);
                                  return;
                              }
                              QStringList codes = verification.weighingCodes();
                              // Taken before the list is shortened, because both the closing note
                              // and the visibility below need the full number. With 45 codes, 30
                              // are shown, followed by "... (45 en tout)".
                              const qsizetype total = codes.size();
                              if (total > shownCodes) {
                                  codes = codes.mid(0, shownCodes);
                                  codes.append(QStringLiteral("... (%1 en tout)").arg(total));
                              }
                              _text->setText(headline(verification));
                              _codes->setText(QStringLiteral("Codes: ") + codes.join(QStringLiteral(", ")));
                              // With findings about the journal alone there are no codes, and the
                              // label would read "Codes: " with nothing after it.
                              _codes->setVisible(total > 0);
                              _setAlarm(true);
                          },
                          [this](const IntegrityFailed &failed) {
                              _text->setText(QStringLiteral("Integrite: verification impossible - Erreur: ") + failed.failure.message());
                              _codes->hide();
                              // A verification that could not be made raises the alarm too: it
                              // gives no ground for calling the journal intact.
                              _setAlarm(true);
                          }},
               state);
    // Applies after whichever branch ran, so the button comes back after a failure as well as
    // after a result.
    _verify->setEnabled(!_integrity->is<IntegrityChecking>());
}

void IntegrityBanner::_setAlarm(bool alarm)
{
    // The selectors rely on the object name set in the constructor; renaming the banner there
    // without changing them here would lose the colours.
    setStyleSheet(alarm ? QStringLiteral("#integrityBanner { background: #c62828; border-radius: 6px; } #integrityBanner QLabel { color: white; font-weight: 600; }")
                        : QStringLiteral("#integrityBanner { background: #f5f5f5; border-radius: 6px; } #integrityBanner QLabel { color: #616161; }"));
    setProperty("alarm", alarm);
}
