#pragma once

#include "features/products/domain/entities/product_entity.h"

#include "core/common/record_form_dialog.h"

#include <functional>
#include <optional>

class AppTextInput;
class QCheckBox;

// Creates a product (no `product` given) or edits one. Saving hands the built record to the save
// action and closes at once; the outcome is the caller's to report. A blank name or a price that
// is not a positive or zero number keeps the dialog open with its message.
class ProductFormDialog : public RecordFormDialog {
    Q_OBJECT
public:
    using SaveAction = std::function<void(ProductEntity)>;

    ProductFormDialog(std::optional<ProductEntity> product, SaveAction onSave, QWidget *parent = nullptr);

    AppTextInput *nameInput() const { return _name; }
    AppTextInput *codeInput() const { return _code; }
    AppTextInput *priceInput() const { return _price; }
    AppTextInput *unitInput() const { return _unit; }
    QCheckBox *activeBox() const { return _active; }

    // A stored price as the field shows it: at least one digit after the point (500.0, 12.75).
    static QString priceFieldText(double price);

private:
    void _fill(const ProductEntity &product);
    // The price typed, absent when blank; none with the field's error shown when it is not one.
    std::optional<std::optional<double>> _readPrice();
    void _save();

    std::optional<ProductEntity> _product;
    SaveAction _onSave;
    AppTextInput *_name;
    AppTextInput *_code;
    AppTextInput *_price;
    AppTextInput *_unit;
    QCheckBox *_active;
};
