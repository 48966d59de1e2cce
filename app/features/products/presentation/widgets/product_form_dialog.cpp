#include "features/products/presentation/widgets/product_form_dialog.h"

#include "core/common/app_cancel_button.h"
#include "core/common/app_label.h"
#include "core/common/app_notice.h"
#include "core/common/app_text_input.h"
#include "core/common/app_theme.h"
#include "core/common/app_validation_button.h"
#include "core/constants/app_gaps.h"
#include "core/utils/decimal_text.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLocale>
#include <QVBoxLayout>

namespace {
constexpr int margin = 24;
const QString defaultUnit = QStringLiteral("kg");

std::optional<QString> trimmedOrAbsent(const QString &text)
{
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
}
} // namespace

ProductFormDialog::ProductFormDialog(std::optional<ProductEntity> product, SaveAction onSave, QWidget *parent)
    : QDialog(parent), _product(std::move(product)), _onSave(std::move(onSave))
{
    setObjectName(QStringLiteral("ProductFormDialog"));
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(true);
    setFixedWidth(dialogWidth);
    const bool editing = _product.has_value();
    const QString title = editing ? QStringLiteral("Modifier le produit") : QStringLiteral("Nouveau produit");
    setWindowTitle(title);

    auto *heading = new AppLabel(title, this);
    heading->setObjectName(QStringLiteral("productDialogTitle"));
    heading->setStyleSheet(QStringLiteral("font-size: 20px; font-weight: bold; color: %1;").arg(AppTheme::css(AppTheme::primaryColor)));

    const int fieldWidth = dialogWidth - 2 * margin;
    _name = new AppTextInput(QStringLiteral("Nom du produit *"), true, fieldWidth, this);
    _name->setObjectName(QStringLiteral("productNameInput"));
    _code = new AppTextInput(QStringLiteral("Code"), true, fieldWidth, this);
    _code->setObjectName(QStringLiteral("productCodeInput"));
    _price = new AppTextInput(QStringLiteral("Prix unitaire"), true, fieldWidth, this);
    _price->setObjectName(QStringLiteral("productPriceInput"));
    _unit = new AppTextInput(QStringLiteral("Unité (kg, tonne, etc.)"), true, fieldWidth, this);
    _unit->setObjectName(QStringLiteral("productUnitInput"));
    _active = new QCheckBox(QStringLiteral("Produit actif"), this);
    _active->setObjectName(QStringLiteral("productActiveBox"));
    _fill(_product.value_or(ProductEntity{}));

    auto *cancel = new AppCancelButton(QStringLiteral("Annuler"), [this] { reject(); }, this);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    auto *save = new AppValidationButton([this] { _save(); }, true, editing ? QStringLiteral("Modifier") : QStringLiteral("Créer"), this);
    save->setObjectName(QStringLiteral("saveButton"));

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancel);
    buttons->addSpacing(AppGaps::medium);
    buttons->addWidget(save);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->setSpacing(AppGaps::large);
    layout->addWidget(heading);
    for (QWidget *field : {static_cast<QWidget *>(_name), static_cast<QWidget *>(_code), static_cast<QWidget *>(_price),
                           static_cast<QWidget *>(_unit), static_cast<QWidget *>(_active)}) {
        layout->addWidget(field);
    }
    layout->addLayout(buttons);
}

QString ProductFormDialog::priceFieldText(double price)
{
    QString text = QLocale::c().toString(price, 'f', QLocale::FloatingPointShortest);
    if (!text.contains(QLatin1Char('.'))) {
        text += QStringLiteral(".0");
    }
    return text;
}

void ProductFormDialog::_fill(const ProductEntity &product)
{
    _name->setText(product.name);
    _code->setText(product.code.value_or(QString()));
    _price->setText(product.unitPrice ? priceFieldText(*product.unitPrice) : QString());
    _unit->setText(product.unit);
    _active->setChecked(product.isActive);
}

std::optional<std::optional<double>> ProductFormDialog::_readPrice()
{
    const QString text = _price->text();
    if (DecimalText::isBlank(text)) {
        _price->setErrorText(QString());
        return std::optional<double>();
    }
    const std::optional<double> price = DecimalText::read(text);
    if (!price) {
        _price->setErrorText(QStringLiteral("Prix invalide"));
        return std::nullopt;
    }
    if (*price < 0) {
        _price->setErrorText(QStringLiteral("Valeur negative interdite"));
        return std::nullopt;
    }
    _price->setErrorText(QString());
    return *price + 0.0; // "-0" is a zero like any other, not a "-0.00" in the list
}

void ProductFormDialog::_save()
{
    const std::optional<std::optional<double>> price = _readPrice();
    const bool nameBlank = _name->text().trimmed().isEmpty();
    if (nameBlank) {
        AppNotice::showError(this, QStringLiteral("Le nom du produit est requis"));
    }
    if (nameBlank || !price) {
        return;
    }
    ProductEntity entity;
    if (_product) {
        entity.id = _product->id;
        entity.createdAt = _product->createdAt;
        entity.updatedAt = _product->updatedAt;
    }
    entity.name = _name->text().trimmed();
    entity.code = trimmedOrAbsent(_code->text());
    entity.unitPrice = *price;
    entity.unit = trimmedOrAbsent(_unit->text()).value_or(defaultUnit);
    entity.isActive = _active->isChecked();
    _onSave(entity);
    accept();
}
