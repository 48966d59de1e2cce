/*
 * Builds the product form, fills it from an existing product or from the defaults, and turns the
 * input back into a ProductEntity on saving. The base dialog receives the fields and the save
 * callback; that callback checks the price and the name, then passes the entity to the save action
 * and accepts the dialog. The product kept from construction decides between editing and creating.
 */
#include "features/products/presentation/widgets/product_form_dialog.h"

#include "core/common/app_notice.h"
#include "core/common/app_text_input.h"
#include "core/utils/decimal_text.h"
#include "core/utils/optional_text.h"

#include <QCheckBox>
#include <QLocale>

namespace {
const QString defaultUnit = QStringLiteral("kg");
} // namespace

// The base class is initialised before the members, so the title is chosen while the product
// parameter has not yet been moved from.
ProductFormDialog::ProductFormDialog(std::optional<ProductEntity> product, SaveAction onSave, QWidget *parent)
    : RecordFormDialog(QStringLiteral("ProductFormDialog"),
                       product ? QStringLiteral("Modifier le produit") : QStringLiteral("Nouveau produit"),
                       QStringLiteral("productDialogTitle"), parent),
      _product(std::move(product)), _onSave(std::move(onSave))
{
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
    // A new product starts from a default entity, so the form opens with the unit "kg" and the
    // active box ticked.
    _fill(_product.value_or(ProductEntity{}));
    setFields({_name, _code, _price, _unit, _active}, _product ? QStringLiteral("Modifier") : QStringLiteral("Créer"),
              [this] { _save(); });
}

QString ProductFormDialog::priceFieldText(double price)
{
    // The shortest form that reads back as the same number is used, so editing does not round a
    // price: 12.345 stays "12.345", while 1500 first gives "1500" and then gets ".0".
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
    // A blank price is valid, and the empty error text replaces a message left from an earlier
    // attempt.
    if (DecimalText::isBlank(text)) {
        _price->setErrorText(QString());
        // This fills the outer optional with an empty inner one, meaning "no price"; returning
        // std::nullopt would instead mean "invalid" and block the save.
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
    // The price is read before the name is judged, and neither check returns early, so one attempt
    // reports both problems.
    const std::optional<std::optional<double>> price = _readPrice();
    const bool nameBlank = _name->text().trimmed().isEmpty();
    if (nameBlank) {
        AppNotice::showError(this, QStringLiteral("Le nom du produit est requis"));
    }
    if (nameBlank || !price) {
        return;
    }
    ProductEntity entity;
    // An edited product keeps its id and dates, which the form does not show; for a new one they
    // stay absent.
    if (_product) {
        entity.id = _product->id;
        entity.createdAt = _product->createdAt;
        entity.updatedAt = _product->updatedAt;
    }
    entity.name = _name->text().trimmed();
    entity.code = trimmedOrAbsent(_code->text());
    // This unwraps only the outer optional, so a blank field is stored as an absent price and not
    // as zero.
    entity.unitPrice = *price;
    // A unit left blank falls back to "kg", so the entity does not go out without one.
    entity.unit = trimmedOrAbsent(_unit->text()).value_or(defaultUnit);
    entity.isActive = _active->isChecked();
    _onSave(entity);
    accept();
}
