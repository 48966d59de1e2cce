#pragma once

#include "core/common/cross_fade_slot.h"
#include "features/pesee/presentation/weighing_view_mode.h"
#include "features/weighings/domain/entities/weighing_entity.h"
#include "features/weighings/presentation/new_weighing_form.h"

#include <QWidget>

#include <functional>
#include <optional>

class AppLabel;
class AppPrimaryButton;
class PendingWeighingsList;
class QPushButton;
class QBoxLayout;
class QToolButton;
class SecondWeighingForm;

// The operator's working place behind "Effectuer pesée": the weighings waiting for their second
// weight, the first weighing form for a new arrival, the second weighing form for a pending one.
// Each body is built anew when its mode is entered, so the list reloads when the screen comes back
// to it and every form starts empty (no captured weight carried from one weighing to the next).
class PeseeScreen : public QWidget {
    Q_OBJECT
public:
    // How each body is made; each call gives a new widget with its own state holders.
    struct Builders {
        std::function<PendingWeighingsList *(QWidget *parent)> pendingList;
        std::function<NewWeighingForm *(NewWeighingForm::Actions actions, QWidget *parent)> newWeighingForm;
        std::function<SecondWeighingForm *(const WeighingEntity &weighing, QWidget *parent)> secondWeighingForm;
    };

    // The producer's window, which the user may have closed: offered in screen mode only.
    // `watch` calls its function whenever the offer may have changed, while the page lives.
    struct ClientWindowAction {
        std::function<bool()> offered;
        std::function<void()> open;
        std::function<void(QObject *page, std::function<void()> changed)> watch;
    };

    explicit PeseeScreen(Builders builders, ClientWindowAction clientWindow = {}, QWidget *parent = nullptr);

    WeighingViewMode mode() const { return _mode; }
    const std::optional<WeighingEntity> &selectedWeighing() const { return _selected; }
    QWidget *body() const { return _body.current(); }

    static QString title(WeighingViewMode mode, const std::optional<WeighingEntity> &selected);

private:
    QBoxLayout *_layOutPage();
    QWidget *_buildTopBar();
    void _showClientWindowOffer();
    void _showNewWeighingForm();
    void _showPendingList();
    void _showSecondWeighing(const WeighingEntity &weighing);
    void _onWeighingCreated();
    void _onWeighingCompleted();
    void _enter(WeighingViewMode mode, std::optional<WeighingEntity> selected);
    QWidget *_buildBody();
    QWidget *_buildSecondWeighingBody();

    Builders _builders;
    ClientWindowAction _clientWindow;
    WeighingViewMode _mode = WeighingViewMode::list;
    std::optional<WeighingEntity> _selected;

    AppLabel *_title = nullptr;
    QToolButton *_back = nullptr;
    AppPrimaryButton *_newWeighing = nullptr;
    QPushButton *_openClientWindow = nullptr;
    CrossFadeSlot _body;
};
