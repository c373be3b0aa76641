/*
 * Drives the calculator window by simulated keys, clicks and scroll bar moves, then checks the
 * texts, colours and stored state that result. Each test builds a new form under the French
 * locale, so powers are typed and shown with a decimal comma. The form reports warnings to a
 * recording sink instead of a message box, which keeps the tests from blocking and lets them check
 * when a warning came. One QApplication, created before the first test and destroyed after the
 * last, serves them all.
 */
#include "SlvAbac.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

// Readable texts in failure messages.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

// One application for the whole program, gone before main returns.
class QtApplication : public ::testing::Environment {
public:
    void SetUp() override { App = std::make_unique<QApplication>(Argc, Argv); }
    void TearDown() override { App.reset(); }

private:
    // QApplication keeps references to the argument count and array, so both are members that live
    // longer than App.
    int Argc = 1;
    // Writable because QApplication takes char **; the 19 characters and the NUL fill the 20
    // bytes.
    char Name[20] = "abaque_window_tests";
    char *Argv[2] = {Name, nullptr};
    std::unique_ptr<QApplication> App;
};

// Initialised before main, so the environment is registered before the tests run. GoogleTest takes
// ownership of the object and deletes it.
[[maybe_unused]] const auto *const Environment = ::testing::AddGlobalTestEnvironment(new QtApplication);

const QColor White(255, 255, 255);
const QColor Red(255, 0, 0);
const QColor Lime(0, 255, 0);

QColor BaseOf(const QWidget *edit) { return edit->palette().color(QPalette::Base); }
QColor BackgroundOf(const QLabel *label)
{
    // A label that doesn't fill its background gives an invalid colour, which equals neither Red
    // nor Lime. A check for "not Red" therefore passes for an unfilled label too.
    return label->autoFillBackground() ? label->palette().color(QPalette::Window) : QColor();
}

// Keeps the warnings instead of showing them, with what the window showed at that moment.
class CountingWarnings : public abaque::WarningSink {
public:
    void Warn(QWidget *window, const QString &text) override
    {
        Shown.append(text);
        // The cast is unchecked, so this sink must only be given to a TForm1. Module 3 is the one
        // whose typing crosses the supply limit in the warning test.
        const auto *form = static_cast<abaque::TForm1 *>(window);
        PowerLabelAtWarning = form->PowerLabel(3)->text();
        CurrentEditAtWarning = form->SupplyCurrentEdit()->text();
    }
    QStringList Shown;
    QString PowerLabelAtWarning;
    QString CurrentEditAtWarning;
};

class CalculatorWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Set before the form is built, because its first texts, such as "0,00", already need the
        // decimal comma.
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
        Form = std::make_unique<abaque::TForm1>(Warnings);
        Form->show();
    }
    void TearDown() override
    {
        // The form goes while the French locale is still the default; the C locale is then put
        // back for whatever runs next.
        Form.reset();
        QLocale::setDefault(QLocale::c());
    }

    // Types into the channel's power edit after selecting what was there, as the installer does.
    void Type(int module, int channel, const QString &text)
    {
        // With everything selected, the first key replaces the old text. The keys arrive one by
        // one, so "30" passes through "3" on its way.
        QLineEdit *edit = Form->PowerEdit(module, channel);
        edit->selectAll();
        // Typing an empty text would send no key and leave the old value, so Delete removes the
        // selection instead.
        if (text.isEmpty())
            QTest::keyClick(edit, Qt::Key_Delete);
        else
            QTest::keyClicks(edit, text);
    }

    // Declared before Form so that it is destroyed after the window that reports to it.
    CountingWarnings Warnings;
    std::unique_ptr<abaque::TForm1> Form;
};

// Qt's offscreen screen is 800 x 800 at 0,0: the window designed at 445, 215 would run off its
// right edge, so it moves left just far enough, keeping its size and its height on the screen.
TEST_F(CalculatorWindow, LiesWholeOnTheScreen)
{
    // 800 - 693 = 107 is the rightmost x that fits; the height needs no move, as 215 + 521 = 736.
    const QRect placed = Form->geometry();
    EXPECT_EQ(QList<int>({placed.x(), placed.y(), placed.width(), placed.height()}), QList<int>({107, 215, 693, 521}));
    // Saving a picture doesn't create its directory, so it is made first, relative to the working
    // directory.
    QDir().mkpath(QStringLiteral("pictures"));
    Form->grab().save(QStringLiteral("pictures/abaque.png"));
}

// The module's power stands whole in the margin left of its channels' boxes, on as many lines as it
// needs, from the start and with a power of several digits and decimals.
TEST_F(CalculatorWindow, ModulePowerStaysLeftOfTheChannelBoxes)
{
    // A failed ASSERT leaves only this lambda, so the calls are wrapped in ASSERT_NO_FATAL_FAILURE
    // to end the test as well.
    const auto expectInMargin = [this](const char *what) {
        SCOPED_TRACE(what);
        const QLabel *label = Form->PowerLabel(0);
        ASSERT_TRUE(label->text().startsWith("Puissance = "));
        // Both geometries are relative to a parent, so comparing them requires the label and the
        // box to share the same one.
        const QRect box = Form->PowerEdit(0, 0)->parentWidget()->geometry();
        EXPECT_LT(label->geometry().right(), box.left());
        // Wraps the text at the label's real width with ample height, giving the space it needs. A
        // word too long to wrap shows up as excess width, too many lines as excess height.
        const QRect needed = label->fontMetrics().boundingRect(QRect(0, 0, label->width(), 1000), Qt::TextWordWrap,
                                                               label->text());
        EXPECT_LE(needed.width(), label->width());
        EXPECT_LE(needed.height(), label->height());
    };
    ASSERT_NO_FATAL_FAILURE(expectInMargin("at start"));
    Type(0, 0, "12,5");
    Type(0, 1, "19,75");
    Type(0, 2, "18,25");
    ASSERT_NO_FATAL_FAILURE(expectInMargin("with decimals"));
    QDir().mkpath(QStringLiteral("pictures"));
    Form->grab().save(QStringLiteral("pictures/abaque_module_power.png"));
}

TEST_F(CalculatorWindow, StartsWithNothingLoadedAtTheSupplyVoltage)
{
    EXPECT_EQ(Form->windowTitle(), "Abaque PUZO V1.1");
    EXPECT_TRUE(Form->TensionButton(0)->isChecked());
    EXPECT_TRUE(Form->SectionButton(0)->isChecked());
    EXPECT_EQ(Form->SupplyPowerEdit()->text(), "0,00");
    EXPECT_EQ(Form->SupplyCurrentEdit()->text(), "0,00");
    for (int module = 0; module < ModuleCount; ++module) {
        EXPECT_EQ(Form->PowerLabel(module)->text(), "Puissance = 0");
        EXPECT_EQ(Form->VoltageLabel(module)->text(), "UMin = 24,00");
        EXPECT_EQ(BackgroundOf(Form->VoltageLabel(module)), Lime);
        EXPECT_EQ(Form->PathLabel(module)->text(), "LMax = ");
        for (int channel = 0; channel < ChannelCount; ++channel) {
            EXPECT_TRUE(Form->ModeButton(module, channel, ChannelModeKind::Rupture)->isChecked());
            EXPECT_FALSE(Form->KvebBox(module, channel)->isChecked());
            EXPECT_EQ(Form->PowerEdit(module, channel)->text(), "");
            EXPECT_EQ(BaseOf(Form->PowerEdit(module, channel)), White);
            EXPECT_EQ(Form->Length25Edit(module, channel)->text(), "");
            EXPECT_EQ(Form->Length15Edit(module, channel)->text(), "");
        }
    }
    for (int segment = 0; segment < SegmentCount; ++segment) {
        EXPECT_EQ(Form->LengthBar(segment)->value(), 0);
        EXPECT_EQ(Form->LengthBar(segment)->maximum(), 1000);
        EXPECT_EQ(Form->LengthLabel(segment)->text(), QStringLiteral("L%1 = 0m").arg(segment + 1));
    }
    EXPECT_TRUE(Warnings.Shown.isEmpty());
}

TEST_F(CalculatorWindow, PowerTypedWithTheDecimalCommaIsAcceptedAndGivesLengths)
{
    Type(0, 0, QStringLiteral("12,5"));

    EXPECT_EQ(BaseOf(Form->PowerEdit(0, 0)), Lime);
    // 12.5 has an exact binary form, so plain equality holds for the float.
    EXPECT_EQ(Form->State().ChannelPower[0][0], 12.5f);
    EXPECT_EQ(Form->PowerLabel(0)->text(), "Puissance = 12,5");
    // 24 x 12.5 / 576 = 0.5208 A with the whole 3.6 V to spare: 3.6 / (2 x 0.5208 x 0.0068) = 508 m.
    EXPECT_EQ(Form->Length25Edit(0, 0)->text(), "508");
    EXPECT_EQ(Form->Length15Edit(0, 0)->text(), "306");
    EXPECT_EQ(BaseOf(Form->Length25Edit(0, 0)), White);
    EXPECT_EQ(Form->SupplyCurrentEdit()->text(), "0,52");
    EXPECT_EQ(Form->SupplyPowerEdit()->text(), "12,50");

    // An emptied field goes back to unused, shown white, and not to refused, shown red.
    Type(0, 0, QString());
    EXPECT_EQ(BaseOf(Form->PowerEdit(0, 0)), White);
    EXPECT_EQ(Form->Length25Edit(0, 0)->text(), "");
    EXPECT_EQ(Form->Length15Edit(0, 0)->text(), "");
    EXPECT_EQ(Form->PowerLabel(0)->text(), "Puissance = 0");
}

TEST_F(CalculatorWindow, RefusedPowerShowsRedAndCountsNothing)
{
    // Each text replaces the previous one in the same field. "30" is first a valid "3", so the
    // zero checks also prove that an accepted power is withdrawn once the text becomes invalid.
    for (const QString &text : {QStringLiteral("30"), QStringLiteral("abc"), QStringLiteral("-1")}) {
        SCOPED_TRACE(text.toStdString());
        Type(1, 2, text);
        EXPECT_EQ(BaseOf(Form->PowerEdit(1, 2)), Red);
        EXPECT_EQ(Form->State().ChannelPower[1][2], 0);
        EXPECT_EQ(Form->PowerLabel(1)->text(), "Puissance = 0");
        EXPECT_EQ(Form->Length25Edit(1, 2)->text(), "");
    }
}

TEST_F(CalculatorWindow, VoltageChangeRefusesAPowerAboveTheNewLimit)
{
    Form->TensionButton(1)->click();
    Type(0, 0, QStringLiteral("40"));
    Type(0, 1, QStringLiteral("20"));
    ASSERT_EQ(BaseOf(Form->PowerEdit(0, 0)), Lime);
    ASSERT_EQ(Form->PowerLabel(0)->text(), "Puissance = 60");

    // The refused 40 W keeps its text but leaves the sum, 60 - 40 = 20, so going back to the
    // higher voltage can count it again without retyping.
    Form->TensionButton(0)->click();
    EXPECT_EQ(BaseOf(Form->PowerEdit(0, 0)), Red);
    EXPECT_EQ(Form->PowerEdit(0, 0)->text(), "40");
    EXPECT_EQ(Form->Length25Edit(0, 0)->text(), "");
    EXPECT_EQ(BaseOf(Form->PowerEdit(0, 1)), Lime);
    EXPECT_EQ(Form->PowerLabel(0)->text(), "Puissance = 20");

    Form->TensionButton(1)->click();
    EXPECT_EQ(BaseOf(Form->PowerEdit(0, 0)), Lime);
    EXPECT_EQ(Form->PowerLabel(0)->text(), "Puissance = 60");
}

TEST_F(CalculatorWindow, ChannelAtOneAmpereShowsOverTheLimitNotUnused)
{
    // 24 W at 24 V is exactly 1 A: the power is accepted, but no cable length is left. The "0" on
    // red tells this from the empty text of an unused channel.
    Type(2, 3, QStringLiteral("24"));
    EXPECT_EQ(BaseOf(Form->PowerEdit(2, 3)), Lime);
    EXPECT_EQ(Form->Length25Edit(2, 3)->text(), "0");
    EXPECT_EQ(Form->Length15Edit(2, 3)->text(), "0");
    EXPECT_EQ(BaseOf(Form->Length25Edit(2, 3)), Red);
    EXPECT_EQ(BaseOf(Form->Length15Edit(2, 3)), Red);

    // At 0.5 A the length is 3.6 / (2 x 0.5 x 0.0068) = 529 m.
    Form->KvebBox(2, 3)->click(); // half the current
    EXPECT_EQ(Form->Length25Edit(2, 3)->text(), "529");
    EXPECT_EQ(BaseOf(Form->Length25Edit(2, 3)), White);
}

TEST_F(CalculatorWindow, ModeAndSectionChangesRunTheCalculation)
{
    for (int channel = 0; channel < ChannelCount; ++channel) {
        Type(4, channel, QStringLiteral("10"));
        Form->ModeButton(4, channel, ChannelModeKind::Impulsion)->click();
    }
    // Four impulsion channels of 10 W count as 10 together, not 40; the one switched to emission
    // then adds its own 10.
    EXPECT_EQ(Form->PowerLabel(4)->text(), "Puissance = 10");
    Form->ModeButton(4, 0, ChannelModeKind::Emission)->click();
    EXPECT_EQ(Form->PowerLabel(4)->text(), "Puissance = 20");

    // Without a ring length there would be no voltage drop for the cable section to change.
    Form->LengthBar(0)->setValue(100);
    const QString thin = Form->VoltageLabel(0)->text();
    Form->SectionButton(1)->click();
    EXPECT_DOUBLE_EQ(Form->State().RingOhmsPerMetre, 0.0068);
    EXPECT_NE(Form->VoltageLabel(0)->text(), thin);
}

TEST_F(CalculatorWindow, BarStepsBackToTheLongestAllowedLengthInOneMove)
{
    Type(2, 0, QStringLiteral("10"));
    Form->LengthBar(0)->setValue(300);
    Form->LengthBar(1)->setValue(300);

    QScrollBar *bar = Form->LengthBar(2);
    QSignalSpy moves(bar, &QScrollBar::valueChanged);
    // The path would be 300 + 300 + 700 = 1300 m; with 1000 m allowed, 1000 - 600 leaves 400 for
    // this bar.
    bar->setValue(700);

    EXPECT_EQ(bar->value(), 400);
    EXPECT_EQ(moves.count(), 1) << "the bar is set back without raising its handler again";
    // No second signal follows the set-back, so the label must already be written from the
    // corrected value, not from 700.
    EXPECT_EQ(Form->LengthLabel(2)->text(), "L3 = 400m");
    EXPECT_EQ(Form->PathLabel(2)->text(), "LMax = 1000m");
    EXPECT_EQ(Form->PathLabel(0)->text(), "LMax = 700m");
    EXPECT_EQ(Form->PathLabel(4)->text(), "LMax = 1000m");
    EXPECT_NE(BackgroundOf(Form->PathLabel(2)), Red);
}

TEST_F(CalculatorWindow, LoadAddedOverALongPathShowsItAndHoldsTheNextBarAtZero)
{
    // With no module loaded, 1200 m is neither cut back nor marked red; the limit applies once a
    // load is there.
    Form->LengthBar(0)->setValue(600);
    Form->LengthBar(1)->setValue(600);
    EXPECT_EQ(Form->PathLabel(1)->text(), "LMax = 1200m");
    EXPECT_NE(BackgroundOf(Form->PathLabel(1)), Red);

    Type(1, 0, QStringLiteral("5"));
    EXPECT_EQ(BackgroundOf(Form->PathLabel(1)), Red);

    // 1000 - 1200 is negative, so the length left for this bar is held at zero.
    Form->LengthBar(2)->setValue(10);
    EXPECT_EQ(Form->LengthBar(2)->value(), 0);
    EXPECT_EQ(Form->LengthLabel(2)->text(), "L3 = 0m");
}

TEST_F(CalculatorWindow, WarningIsShownOncePerCrossingOfTheSupplyLimit)
{
    // Three modules of 4 x 24 W with no ring cable draw exactly 12 A: still allowed.
    for (int module = 0; module < 3; ++module) {
        for (int channel = 0; channel < ChannelCount; ++channel)
            Type(module, channel, QStringLiteral("24"));
    }
    // What follows relies on standing exactly at the limit, so a different figure ends the test
    // here.
    ASSERT_EQ(Form->SupplyCurrentEdit()->text(), "12,00");
    EXPECT_TRUE(Warnings.Shown.isEmpty());

    Type(3, 0, QStringLiteral("1"));
    ASSERT_EQ(Warnings.Shown, QStringList{"Vous avez dépassé le courant Max admissible par le PUZO"});
    // Shown after the module powers and before the supply figures of that calculation.
    EXPECT_EQ(Warnings.PowerLabelAtWarning, "Puissance = 1");
    // Still the previous calculation's figure; the new one is 12 + 1 / 24 = 12.04 A.
    EXPECT_EQ(Warnings.CurrentEditAtWarning, "12,00");
    EXPECT_EQ(Form->SupplyCurrentEdit()->text(), "12,04");

    // Still over: typing and dragging add no further box.
    Type(3, 1, QStringLiteral("2"));
    Form->LengthBar(0)->setValue(1);
    Form->LengthBar(0)->setValue(2);
    EXPECT_EQ(Warnings.Shown.size(), 1);

    // Back to the limit, then over again: one more.
    Form->LengthBar(0)->setValue(0);
    // The 12 A were reached without ring cable, so the bar is already at 0 when the two extra
    // powers are removed. Being back at the limit re-arms the warning.
    Type(3, 0, QString());
    Type(3, 1, QString());
    EXPECT_EQ(Warnings.Shown.size(), 1);
    Type(3, 0, QStringLiteral("3"));
    EXPECT_EQ(Warnings.Shown.size(), 2);
}

} // namespace
