/*
 * Connects the company settings form to its two cubits. Construction builds the body, subscribes
 * to both cubits and then starts a load, whose state decides whether the form, a loading animation
 * or an error is visible. A save travels from the body's callback to the update cubit. When it
 * succeeds, the form is locked and loaded again, so the displayed values come from the store.
 */
#include "features/company_settings/presentation/company_settings_form.h"

#include "core/common/app_label.h"
#include "core/common/app_notice.h"
#include "core/common/app_theme.h"
#include "core/common/loading_widget.h"
#include "core/utils/overloaded.h"
#include "features/company_settings/presentation/widgets/company_settings_form_body.h"

#include <QVBoxLayout>

// The body knows nothing of the cubits: it gets a callback that forwards the finished record to
// the update cubit.
CompanySettingsForm::CompanySettingsForm(StateHolders holders, QWidget *parent)
    : QWidget(parent), _holders(std::move(holders)),
      _body(new CompanySettingsFormBody([this](CompanySettingsEntity record) { _holders.updateSettings->call(std::move(record)); },
                                        this))
{
    setObjectName(QStringLiteral("CompanySettingsForm"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->addWidget(_body);
    // Has to be filled before the observers are attached, because _showLoad dereferences it.
    _loadState.emplace(layout);

    // Both observers are attached before the first load starts, so that its states are not missed.
    _observeLoading();
    _observeSaving();
    _reload();
}

void CompanySettingsForm::_observeLoading()
{
    _holders.getSettings->observe(
        this, Overloaded{[this](const GetCompanySettingsInitial &) { _showLoad(nullptr); },
                         [this](const GetCompanySettingsLoading &) {
                             _showLoad(new LoadingWidget(QColor::fromRgba(AppTheme::primaryColor)));
                         },
                         // Every load refills the fields, even with the values they had: after a save
                         // they show what was stored (trimmed), not what was typed.
                         [this](const GetCompanySettingsSuccess &loaded) {
                             // The fields are filled before the form comes back into view.
                             _body->showRecord(loaded.settings);
                             _showLoad(nullptr);
                         },
                         [this](const GetCompanySettingsFailure &failed) { _showLoad(_buildError(failed.failure.message())); }});
}

void CompanySettingsForm::_observeSaving()
{
    _holders.updateSettings->observe(
        this, Overloaded{[](const UpdateCompanySettingsInitial &) {},
                         [this](const UpdateCompanySettingsLoading &) { _body->setSaving(true); },
                         [this](const UpdateCompanySettingsSuccess &) {
                             _body->setSaving(false);
                             AppNotice::showSuccess(this, QStringLiteral("Informations sauvegardees"));
                             // The form is locked before the reload, so it is already read-only
                             // when the stored values appear.
                             _body->setEditing(false);
                             _reload();
                         },
                         [this](const UpdateCompanySettingsFailed &failed) {
                             // Editing stays on after a failure: the typed values remain and the
                             // save can be tried again.
                             _body->setSaving(false);
                             AppNotice::showError(this, QStringLiteral("Erreur: ") + failed.failure.message());
                         }});
}

// Null brings the form back; a widget hides the form and takes its place. After a failed load, for
// example, the error label stays in place of the form until a later call passes another widget or
// null.
void CompanySettingsForm::_showLoad(QWidget *inPlaceOfForm)
{
    _body->setVisible(inPlaceOfForm == nullptr);
    _loadState->swap(inPlaceOfForm);
}

QWidget *CompanySettingsForm::_buildError(const QString &message)
{
    // Created without a parent; _showLoad hands it to the content slot.
    auto *text = new AppLabel(QStringLiteral("Erreur: ") + message);
    text->setObjectName(QStringLiteral("companyErrorText"));
    text->setStyleSheet(QStringLiteral("color: %1;").arg(AppTheme::css(AppTheme::errorRed)));
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    return text;
}

void CompanySettingsForm::_reload()
{
    // The returned task is not awaited: the outcome arrives through the observer set up in
    // _observeLoading.
    _holders.getSettings->call();
}
