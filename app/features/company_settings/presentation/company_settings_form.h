#pragma once

#include "core/common/content_slot.h"
#include "features/company_settings/presentation/cubits/get_company_settings_cubit.h"
#include "features/company_settings/presentation/cubits/update_company_settings_cubit.h"

#include <QWidget>

#include <memory>
#include <optional>

class CompanySettingsFormBody;

// The "Infos Entreprise" settings tab. It owns its two state holders (they close when it goes
// away) and loads the company details as soon as it is built. While they load or when loading
// failed, that state shows in place of the form. A save reports its outcome as a notice; a
// successful one reloads the stored values into the form and locks it again.
class CompanySettingsForm : public QWidget {
    Q_OBJECT
public:
    struct StateHolders {
        std::shared_ptr<GetCompanySettingsCubit> getSettings;
        std::shared_ptr<UpdateCompanySettingsCubit> updateSettings;
    };

    explicit CompanySettingsForm(StateHolders holders, QWidget *parent = nullptr);

    CompanySettingsFormBody *body() const { return _body; }
    GetCompanySettingsCubit *getSettingsCubit() const { return _holders.getSettings.get(); }
    UpdateCompanySettingsCubit *updateSettingsCubit() const { return _holders.updateSettings.get(); }

private:
    void _showLoad(QWidget *inPlaceOfForm);
    QWidget *_buildError(const QString &message);
    void _observeLoading();
    void _observeSaving();
    void _reload();

    StateHolders _holders;
    CompanySettingsFormBody *_body;
    // Beside the form, which it hides while it shows something: the loading animation or the error.
    std::optional<ContentSlot> _loadState;
};
