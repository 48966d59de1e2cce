/*
 * Drives the second weighing form with mouse clicks, against stored rows and a scale fed with text
 * frames, then checks the labels, the preview, the notices and the stored row. A typical test
 * inserts a pending weighing, opens the form on it, connects the scale, sends a reading, captures
 * it and completes. That order matters: the capture helper fails without a captured weight as its
 * result, and the completion button stays disabled until there is one. The live weight is shared
 * by successive forms, so its state carries over and the loops bring it back to receiving between
 * cases. Unit conversion is tested apart, without a form.
 */
#include "weighing_forms_fixture.h"

#include "core/common/app_notice.h"
#include "core/dependencies/service_locator.h"
#include "features/weighings/presentation/second_weighing_form.h"
#include "features/weighings/presentation/widgets/net_weight_preview.h"

#include "support/eventually.h"
#include "support/plain_text.h"

#include <QAbstractButton>
#include <QCoro/QCoroTask>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

class SecondWeighingFormTest : public WeighingFormsFixture {
protected:
    void TearDown() override
    {
        // Left to the member's destructor, the form would outlive the base TearDown, because the
        // test object is destroyed only after TearDown has returned.
        form.reset();
        WeighingFormsFixture::TearDown();
    }

    // Opens the form for the stored weighing, as the pending list gives it.
    void openForm(qint64 id)
    {
        // The new form is built before the assignment destroys the previous one, so for a moment
        // both exist on the same live weight.
        form = std::make_unique<SecondWeighingForm>(stored(id), sl.get<CompleteWeighingCubit>(), liveWeight);
        form->resize(1200, 800);
        // A widget counts as visible only while its window is shown, so the isVisible() checks in
        // capture() and in the tests depend on this call.
        form->show();
    }

    // A missing name is recorded as a non-fatal failure and null is returned, which is why
    // capture() tests the pointer before using it.
    QAbstractButton *button(const QString &name) const
    {
        auto *found = form->findChild<QAbstractButton *>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    QAbstractButton *completeButton() const { return button(QStringLiteral("completeWeighingButton")); }
    QLabel *label(const QString &name) const { return form->findChild<QLabel *>(name); }
    // The search goes by type alone, so it relies on the form holding a single preview.
    NetWeightPreview *preview() const { return form->findChild<NetWeightPreview *>(); }

    // A fatal assertion leaves only this helper, not the test that called it. Callers therefore
    // wrap the call in ASSERT_NO_FATAL_FAILURE to stop as well.
    void capture()
    {
        QAbstractButton *captureButton = button(QStringLiteral("captureWeightButton"));
        ASSERT_TRUE(captureButton && captureButton->isVisible());
        QTest::mouseClick(captureButton, Qt::LeftButton);
        ASSERT_TRUE(form->capturedWeight().has_value());
    }

    // Presses "Terminer la pesee" and waits for the outcome's notice.
    QString complete()
    {
        QTest::mouseClick(completeButton(), Qt::LeftButton);
        // EXPECT rather than ASSERT, since fatal assertions need a void function; a timeout then
        // gives an empty text, which fails the caller's comparison.
        EXPECT_TRUE(QTest::qWaitFor([this] { return AppNotice::current(form.get()) != nullptr; }, timeout));
        AppNotice *notice = AppNotice::current(form.get());
        QString text = notice ? notice->text() : QString();
        // Removing the notice makes a later call on the same form wait for a new one. Left in
        // place, it would end that wait at once and give back the old text.
        delete notice;
        return text;
    }

    // Owns the widgets that button(), label() and preview() return, so those pointers dangle once
    // openForm() replaces the form.
    std::unique_ptr<SecondWeighingForm> form;
};

} // namespace

TEST_F(SecondWeighingFormTest, ShowsTheFirstWeighingAsRecorded)
{
    // The farmer's name carries markup, and the client label must show its characters as written
    // instead of rendering them.
    const qint64 farmer = insertFarmer(markupFromOutside);
    openForm(insertPending(QStringLiteral("20261215-0001"), 1250.5, 5.0, farmer));
    EXPECT_EQ(form->objectName(), QStringLiteral("second_weighing_%1").arg(form->weighing().id.value()));
    EXPECT_TRUE(showsAsWritten(label(QStringLiteral("secondWeighingCode")), QStringLiteral("20261215-0001")));
    EXPECT_TRUE(showsAsWritten(label(QStringLiteral("detailClient")), markupFromOutside));
    // No product was given to insertPending(), and a dash takes its place.
    EXPECT_EQ(label(QStringLiteral("detailProduct"))->text(), QStringLiteral("-"));
    EXPECT_EQ(label(QStringLiteral("detailMovement"))->text(), QStringLiteral("Entree"));
    EXPECT_EQ(label(QStringLiteral("firstWeightText"))->text(), QStringLiteral("1250.500 kg"));
    EXPECT_EQ(label(QStringLiteral("firstWeightDate"))->text(), QStringLiteral("15/12/2026 08:05"));
}

TEST_F(SecondWeighingFormTest, NothingCanBeCompletedBeforeALiveWeightIsCaptured)
{
    openForm(insertPending(QStringLiteral("A"), 1250.5, 5.0));
    // No scale: the capture takes nothing and the form cannot be completed.
    QTest::mouseClick(button(QStringLiteral("captureWeightButton")), Qt::LeftButton);
    EXPECT_FALSE(form->capturedWeight().has_value());
    EXPECT_FALSE(completeButton()->isEnabled());
    EXPECT_TRUE(label(QStringLiteral("captureHint"))->isVisible());
    EXPECT_EQ(label(QStringLiteral("captureHint"))->text(), QStringLiteral("Capturez le poids avant de valider"));
    // Without a capture the net weight reads as a dash, while the refraction line is empty even
    // though this weighing has a refraction of 5.0.
    EXPECT_EQ(preview()->netWeightText(), QStringLiteral("-"));
    EXPECT_EQ(preview()->refractionText(), QString());

    // A live scale: still nothing until the capture.
    ASSERT_NO_FATAL_FAILURE(connectScale());
    ASSERT_NO_FATAL_FAILURE(sendReading("ST,GS,+0410.50kg\r\n"));
    EXPECT_FALSE(completeButton()->isEnabled());
    EXPECT_EQ(preview()->netWeightText(), QStringLiteral("-"));
    ASSERT_NO_FATAL_FAILURE(capture());
    EXPECT_TRUE(completeButton()->isEnabled());
    EXPECT_FALSE(label(QStringLiteral("captureHint"))->isVisible());

    // The scale lost: the captured weight stays shown, but cannot be completed any more.
    indicator.dropClient();
    // The disconnection arrives through the event loop, so the test waits until the live weight
    // has left both states that hold a reading. An immediate check could still see the old one.
    ASSERT_EVENTUALLY(!liveWeight->is<WeightReceived>() && !liveWeight->is<WeightCaptured>(), timeout);
    EXPECT_FALSE(completeButton()->isEnabled());
    // The click must have no effect: one row is still pending and its status is unchanged.
    QTest::mouseClick(completeButton(), Qt::LeftButton);
    EXPECT_EQ(pending().size(), 1);
    EXPECT_EQ(stored(form->weighing().id.value()).status, WeighingStatus::inProgress);
}

TEST_F(SecondWeighingFormTest, PreviewsTheNetAndRefractedWeightsOfTheCapturedWeight)
{
    struct Case {
        double weight1;
        std::optional<double> refraction;
        QByteArray frame;
        QString net;
        QString refracted;
    };
    // For the second case, 1250.5 - 410.5 = 840 and 840 x 0.95 = 798; the third swaps the weights
    // and gets the same result. Equal weights still show a refraction line, at 0.000 kg, whereas a
    // refraction of 0.0 shows none. In the last, 20000 g is 20 kg, so 1000 - 20 = 980 and 980 x
    // 0.98 = 960.4.
    const Case cases[] = {
        {1250.5, std::nullopt, "ST,GS,+0410.50kg\r\n", QStringLiteral("840.000 kg"), QString()},
        {1250.5, 5.0, "ST,GS,+0410.50kg\r\n", QStringLiteral("840.000 kg"), QStringLiteral("Apres refraction (5.0%): 798.000 kg")},
        {410.5, 5.0, "ST,GS,+1250.50kg\r\n", QStringLiteral("840.000 kg"), QStringLiteral("Apres refraction (5.0%): 798.000 kg")},
        {500.0, 2.5, "ST,GS,+0500.00kg\r\n", QStringLiteral("0.000 kg"), QStringLiteral("Apres refraction (2.5%): 0.000 kg")},
        {1250.5, 0.0, "ST,GS,+0410.50kg\r\n", QStringLiteral("840.000 kg"), QString()},
        {1000.0, 2.0, "ST,GS,+20000g\r\n", QStringLiteral("980.000 kg"), QStringLiteral("Apres refraction (2.0%): 960.400 kg")},
    };
    ASSERT_NO_FATAL_FAILURE(connectScale());
    int code = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.frame.toStdString());
        openForm(insertPending(QString::number(++code), c.weight1, c.refraction));
        ASSERT_NO_FATAL_FAILURE(sendReading(c.frame));
        ASSERT_NO_FATAL_FAILURE(capture());
        EXPECT_EQ(preview()->netWeightText(), c.net);
        EXPECT_EQ(preview()->refractionText(), c.refracted);

        // "Reprendre" forgets the weight and follows the scale again.
        QTest::mouseClick(button(QStringLiteral("retakeWeightButton")), Qt::LeftButton);
        EXPECT_FALSE(form->capturedWeight().has_value());
        EXPECT_EQ(preview()->netWeightText(), QStringLiteral("-"));
        EXPECT_TRUE(button(QStringLiteral("captureWeightButton"))->isVisible());
        // No frame was sent since the capture, so the click alone brings the live weight back to
        // receiving.
        EXPECT_TRUE(liveWeight->is<WeightReceived>());
        // A different reading next, so that the next case waits for its own.
        ASSERT_NO_FATAL_FAILURE(sendReading("ST,GS,+0001.00kg\r\n"));
    }
}

TEST(WeightInKilograms, ConvertsTheReadingsUnit)
{
    const auto kilograms = [](double weight, const char *unit) {
        WeightData reading;
        reading.weight = weight;
        reading.unit = QString::fromLatin1(unit);
        // A reading that yields no kilograms becomes -1, which matches none of the expected values
        // and so fails the comparison.
        return reading.kilograms().value_or(-1.0);
    };
    EXPECT_DOUBLE_EQ(kilograms(81720.0, "g"), 81.72);
    // One pound is 0.45359237 kg, so 5 pounds make 2.26796185 kg, and the 16 ounces below make
    // exactly one pound.
    EXPECT_DOUBLE_EQ(kilograms(5.0, "lb"), 2.26796185);
    EXPECT_DOUBLE_EQ(kilograms(16.0, "oz"), 0.45359237);
    EXPECT_DOUBLE_EQ(kilograms(81.72, "kg"), 81.72);
}

TEST_F(SecondWeighingFormTest, CompletionStoresTheWeighingExactlyAsPreviewedThenASecondOneIsRefused)
{
    const qint64 id = insertPending(QStringLiteral("20261215-0001"), 1250.5, 5.0);
    openForm(id);
    // Kept from before the completion as the base of the expected row, so that a change to a field
    // not listed below also fails the comparison.
    const WeighingEntity opened = form->weighing();
    ASSERT_NO_FATAL_FAILURE(connectScale());
    ASSERT_NO_FATAL_FAILURE(sendReading("ST,GS,+0410.50kg\r\n"));
    ASSERT_NO_FATAL_FAILURE(capture());
    QSignalSpy completed(form.get(), &SecondWeighingForm::weighingCompleted);
    // One second of slack lets a stored date with less precision than the clock still pass as not
    // earlier.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);

    EXPECT_EQ(complete(), QStringLiteral("Pesee terminee - Poids net: 840.0 kg"));
    EXPECT_EQ(completed.count(), 1);
    WeighingEntity expected = opened;
    expected.weight2 = 410.5;
    expected.netWeight = 840.0;
    expected.refractedWeight = 798.0;
    expected.status = WeighingStatus::completed;
    WeighingEntity row = stored(id);
    // Both dates must be present before they are dereferenced below.
    ASSERT_TRUE(row.weighingDate2 && row.updatedAt);
    EXPECT_GE(*row.weighingDate2, before);
    EXPECT_EQ(row.updatedAt, row.weighingDate2);
    // The exact moment cannot be predicted, so the dates are taken from the row once checked, and
    // the full comparison then covers the other fields.
    expected.weighingDate2 = row.weighingDate2;
    expected.updatedAt = row.updatedAt;
    EXPECT_EQ(row, expected);
    EXPECT_TRUE(pending().isEmpty());

    // The same weighing again, from this form or a fresh one: refused, the stored row unchanged.
    ASSERT_TRUE(completeButton()->isEnabled());
    EXPECT_EQ(complete(), QStringLiteral("Erreur: Pesee deja terminee ou annulee"));
    openForm(id);
    // A different weight makes an overwrite visible: 100 would turn the net weight into 1150.5
    // instead of 840.
    ASSERT_NO_FATAL_FAILURE(sendReading("ST,GS,+0100.00kg\r\n"));
    ASSERT_NO_FATAL_FAILURE(capture());
    EXPECT_EQ(complete(), QStringLiteral("Erreur: Pesee deja terminee ou annulee"));
    EXPECT_EQ(stored(id), row);
    // The spy is attached to the first form only, so the count shows that its refused second
    // attempt emitted nothing.
    EXPECT_EQ(completed.count(), 1);
}

// The amount payable follows the preview and closes the completion message; a product sold by the
// sack has none, and the message is then the weight alone.
TEST_F(SecondWeighingFormTest, PreviewAndCompletionMessageShowTheAmountPayable)
{
    struct Case {
        const char *unit;
        QString amount;
        QString message;
    };
    // The amount is taken on the refracted weight: 840 x 0.95 = 798, and 798 x 1000 = 798 000, not
    // 840 000. The message still quotes the net weight of 840.0 kg.
    const Case cases[] = {
        {"kg", QStringLiteral("Montant: 798 000 FCFA"), QStringLiteral("Pesee terminee - Poids net: 840.0 kg - Montant: 798 000 FCFA")},
        {"sac", QString(), QStringLiteral("Pesee terminee - Poids net: 840.0 kg")},
    };
    ASSERT_NO_FATAL_FAILURE(connectScale());
    int code = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.unit);
        ProductsCompanion product;
        product.name = QStringLiteral("Cacao");
        product.unit = QString::fromLatin1(c.unit);
        const qint64 productId = QCoro::waitFor(database->insertProduct(product));
        const qint64 id = insertPending(QString::number(++code), 1250.5, 5.0);
        // Product and price are added by a second write that names only these fields; the weight
        // and refraction inserted before must survive it for the amount to come out right.
        WeighingsCompanion priced;
        priced.id = id;
        priced.productId = std::optional<qint64>(productId);
        priced.productPrice = std::optional<double>(1000.0);
        ASSERT_TRUE(QCoro::waitFor(database->updateWeighing(priced)));
        openForm(id);
        EXPECT_EQ(preview()->amountText(), QString()) << "nothing before a capture";
        ASSERT_NO_FATAL_FAILURE(sendReading("ST,GS,+0410.50kg\r\n"));
        ASSERT_NO_FATAL_FAILURE(capture());
        EXPECT_EQ(preview()->amountText(), c.amount);
        EXPECT_EQ(complete(), c.message);
        // Nothing clicks the retake button here, so listening is resumed directly. Both cases send
        // the same frame, and the 1.00 kg reading in between lets the next wait see its own.
        liveWeight->resumeListening();
        ASSERT_NO_FATAL_FAILURE(sendReading("ST,GS,+0001.00kg\r\n"));
    }
}
