// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include <amountbox.h>
#include <banklogo.h>
#include <commonhelper.h>
#include <kitappbar.h>
#include <kitbutton.h>
#include <decoratedbox.h>
#include <elidinglabel.h>
#include <formfields.h>
#include <kiticons.h>
#include <kitstyle.h>
#include <photoslotsbox.h>
#include <textlink.h>

#include <paintrecorder.h>

#include <parentclass.h>
#include <session.h>

#include <QApplication>
#include <QFile>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QToolButton>
#include <QtTest>

#include <QCoro/QCoroTask>

#include <functional>

// Checks the look of the kit's controls, partly by reading their properties and partly by painting
// them to images and comparing pixels. Language and theme are static values in Session that the
// styling code reads, so tests set them before they build a control. cleanup() puts both back
// after every test function and data row, which lets the cases assume a light theme and no
// language at their start.
class tst_KitLook : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void bankIcon_data();
    void bankIcon();
    void everyBankLogoIsCompiledIn();
    void iconsRender();
    void buttonsUpperCaseWhereTheyShould_data();
    void buttonsUpperCaseWhereTheyShould();
    void adjustedSizesFollowTheLanguage();
    void cardsTurnDark();
    void appBarCloseRunsTheAction();
    void captionsReadOnTheirCard_data();
    void captionsReadOnTheirCard();
    void keyboardFocusIsVisible_data();
    void keyboardFocusIsVisible();
    void narrowTextsElideWithTheirTextAsTooltip_data();
    void narrowTextsElideWithTheirTextAsTooltip();
    void buttonIconKeepsItsPlace_data();
    void buttonIconKeepsItsPlace();
    void photoBoxNarrowsToItsRow_data();
    void photoBoxNarrowsToItsRow();
};

namespace {

// The largest lightness step between `ground` and any pixel of `area`.
int contrast(const QImage &image, const QRect &area, const QColor &ground)
{
    // Lightness runs from 0 to 255, so black text on white gives 255 and an area with nothing but
    // the ground gives 0.
    int most = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            most = qMax(most, qAbs(image.pixelColor(x, y).lightness() - ground.lightness()));
    return most;
}

} // namespace

// Runs after a failed case too. The Session values outlive the widgets, so a dark theme left on
// would change the colours the next case sees.
void tst_KitLook::cleanup()
{
    Session::languageCode.clear();
    Session::isDark = false;
}

void tst_KitLook::bankIcon_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("asset");
    // Several names share words, and the rows pin which logo wins. This one and the next both
    // contain "mcb", yet the longer name has to get mcbarif.png and the plain one mcb.png.
    QTest::newRow("mcb arif habib, any case") << "MCB Arif Habib Bank(MAH)" << "mcbarif.png";
    QTest::newRow("other mcb") << "MCB Bank(MCB)" << "mcb.png";
    QTest::newRow("alfalah") << "Bank Alfalah(BAF)" << "alfla.png";
    // A name without a known word and an empty name both get the same fallback logo, not an empty
    // path.
    QTest::newRow("none of the words") << "Some Other Bank" << "mobilinkmicro.png";
    QTest::newRow("empty") << "" << "mobilinkmicro.png";
    QTest::newRow("bracketed short code") << "Habib Metropolitan Bank(HMB)" << "habibmetro.png";
    QTest::newRow("bank al habib before hbl") << "Bank Al Habib(BAH)" << "bnkalhabib.png";
    QTest::newRow("habib bank limited") << "Habib Bank Limited(HBL)" << "hbl.png";
    QTest::newRow("the app's own wallet") << "Pelmo Cash" << "book.png";
    QTest::newRow("js inside a longer word") << "JS Bank(JS)" << "jsbank.png";
    QTest::newRow("microfinance wallet") << "Telenor Microfinance Bank(TMB)" << "telenor.png";
    QTest::newRow("punjab") << "The Bank of Punjab(BOP)" << "bop.png";
    QTest::newRow("wallet last in the table") << "JazzCash(JC)" << "jazzcash.png";
}

void tst_KitLook::bankIcon()
{
    QFETCH(QString, name);
    QFETCH(QString, asset);
    // getBankIcon() returns a coroutine task; waitFor() runs the event loop until the result is
    // there.
    QCOMPARE(QCoro::waitFor(ParentClass::getBankIcon(name)), QStringLiteral("assets/bank/") + asset);
    // The same table is asked directly with the name in capitals, so the case of the letters must
    // not matter.
    QCOMPARE(BankLogo::assetFor(name.toUpper()), QStringLiteral("assets/bank/") + asset);
}

void tst_KitLook::everyBankLogoIsCompiledIn()
{
    const QStringList assets = BankLogo::assets();
    // The exact number is pinned: adding or removing a logo has to be matched here.
    QCOMPARE(assets.size(), 51);
    for (const QString &asset : assets) {
        // The ":/" prefix makes it a path in Qt's resource system, so a logo that exists on disk
        // but is not listed as a resource fails.
        QVERIFY2(QFile::exists(QStringLiteral(":/") + asset), qPrintable(asset));
        const QImage logo = BankLogo::pixmap(asset, QSize(40, 40)).toImage();
        QVERIFY2(!logo.isNull(), qPrintable(asset));
        // The middle of the 40 by 40 picture. A pixmap that loads but paints nothing there would
        // pass the null check and fail here.
        QVERIFY2(qAlpha(logo.pixel(20, 20)) > 0, qPrintable(asset));
    }
}

void tst_KitLook::iconsRender()
{
    for (const char *name : {"close", "search", "arrow_down", "message", "phone", "wifi_off", "warning"}) {
        const QImage icon = KitIcons::pixmap(QLatin1String(name), QColor(0xFFF7333D), 45).toImage();
        QVERIFY2(!icon.isNull(), name);
        // Tinted: every painted pixel carries the asked colour.
        bool painted = false;
        for (int y = 0; y < icon.height(); ++y)
            for (int x = 0; x < icon.width(); ++x)
                if (qAlpha(icon.pixel(x, y)) == 255) {
                    painted = true;
                    QCOMPARE(QColor(icon.pixel(x, y)).rgb(), QColor(0xFFF7333D).rgb());
                }
        // Without this an icon that painted nothing would pass, as the colour comparison would
        // never have run.
        QVERIFY2(painted, name);
    }
}

void tst_KitLook::buttonsUpperCaseWhereTheyShould_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("height");
    QTest::newRow("buttonRed") << "buttonRed" << "RETRY" << 40;
    QTest::newRow("buttonRedICon") << "buttonRedICon" << "RETRY" << 47;
    QTest::newRow("buttonBorderOrange") << "buttonBorderOrange" << "RETRY" << 50;
    QTest::newRow("buttonGreen keeps the case") << "buttonGreen" << "Retry" << 40;
    QTest::newRow("Redbutton keeps the case") << "Redbutton" << "Retry" << 40;
}

void tst_KitLook::buttonsUpperCaseWhereTheyShould()
{
    QFETCH(QString, kind);
    QFETCH(QString, shown);
    QFETCH(int, height);
    int taps = 0;
    auto action = [&taps] { ++taps; };
    const QString text = QStringLiteral("Retry");
    // The factories are called without a parent, so the test owns the button they return.
    std::unique_ptr<KitButton> button;
    if (kind == QLatin1String("buttonRed"))
        button.reset(CommonHelper::buttonRed(text, action));
    else if (kind == QLatin1String("buttonRedICon"))
        button.reset(CommonHelper::buttonRedICon(QIcon(), text, action));
    else if (kind == QLatin1String("buttonBorderOrange"))
        button.reset(CommonHelper::buttonBorderOrange(text, action));
    else if (kind == QLatin1String("buttonGreen"))
        button.reset(CommonHelper::buttonGreen(text, action));
    else
        button.reset(CommonHelper::Redbutton(text, action));
    // The capitals are in the text itself, not just in how it is painted, so anything that reads
    // text() gets them too.
    QCOMPARE(button->text(), shown);
    // The button has been neither shown nor laid out, so the height has to come from the factory.
    QCOMPARE(button->height(), height);
    QCOMPARE(button->decoration().radius, 25.0);
    button->click();
    QCOMPARE(taps, 1);
}

void tst_KitLook::adjustedSizesFollowTheLanguage()
{
    // Set before the controls are made. With Urdu a size of 16 comes out as 14 where the factory
    // adjusts it, while CommonTextbold keeps the 16 it was given.
    Session::languageCode = QStringLiteral("ur");
    std::unique_ptr<QLabel> adjusted(CommonHelper::CommonTextboldcenter(QStringLiteral("a"), Qt::black, 16));
    std::unique_ptr<QLabel> given(CommonHelper::CommonTextbold(QStringLiteral("a"), Qt::black, 16));
    std::unique_ptr<KitButton> outlined(CommonHelper::buttonBorderOrange(QStringLiteral("a"), {}));
    QCOMPARE(adjusted->font().pixelSize(), 14);
    QCOMPARE(given->font().pixelSize(), 16);
    QCOMPARE(outlined->font().pixelSize(), 12);
    // Open Sans stays the first family and the Arabic one is listed as well, so Qt can turn to it
    // for letters the first lacks.
    QCOMPARE(adjusted->font().families().first(), QStringLiteral("Open Sans"));
    QVERIFY(adjusted->font().families().contains(QStringLiteral("Noto Naskh Arabic")));
}

void tst_KitLook::cardsTurnDark()
{
    QCOMPARE(CommonHelper::boxDecoration().fill, QColor(Qt::white));
    // The colour passed in is not the fill: red goes in and the fill is white, or the dark card
    // colour further down.
    QCOMPARE(CommonHelper::languageDecore(Qt::red).fill, QColor(Qt::white));
    // The decorations are asked for again after the switch; those below have to follow the flag as
    // it is at the call.
    Session::isDark = true;
    QCOMPARE(CommonHelper::boxDecoration().fill, QColor(0xFF222222));
    QCOMPARE(CommonHelper::strokeboxDecorationOrange().fill, QColor(0xFF222222));
    // The border keeps its orange on the dark card; the fill is what follows the theme.
    QCOMPARE(CommonHelper::strokeboxDecorationOrange().border, QColor(0xFFE74425));
    QCOMPARE(CommonHelper::languageDecore(Qt::red).fill, QColor(0xFF222222));
}

void tst_KitLook::appBarCloseRunsTheAction()
{
    int closes = 0;
    std::unique_ptr<KitAppBar> bar(CommonHelper::appbar(QStringLiteral("Select Country"),
                                                       [&closes] { ++closes; }));
    QCOMPARE(bar->height(), 56); // 55 and the one-pixel elevation
    QCOMPARE(bar->title(), QStringLiteral("Select Country"));
    bar->closeButton()->click();
    QCOMPARE(closes, 1);
}

void tst_KitLook::captionsReadOnTheirCard_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<int>("role");
    QTest::addColumn<int>("least");
    using Caption = KitStyle::Caption;
    // Two themes by three captions give six rows. The muted caption has to differ from its card by
    // 60 steps of lightness, the others by 150.
    for (const bool dark : {false, true}) {
        const char *theme = dark ? "dark" : "light";
        QTest::addRow("%s title", theme) << dark << int(Caption::Title) << 150;
        QTest::addRow("%s body", theme) << dark << int(Caption::Body) << 150;
        QTest::addRow("%s muted", theme) << dark << int(Caption::Muted) << 60;
    }
}

// Each caption stays readable on the card of the same theme: a caption that
// kept the light theme's ink would vanish on the dark card.
void tst_KitLook::captionsReadOnTheirCard()
{
    QFETCH(bool, dark);
    QFETCH(int, role);
    QFETCH(int, least);
    // The theme is set before the card and the label are styled, so both take their colours from
    // it.
    Session::isDark = dark;
    QFrame card;
    KitStyle::card(&card, 12);
    card.resize(320, 80);
    auto *label = new QLabel(QStringLiteral("Hamburgefonstiv"), &card);
    KitStyle::caption(label, KitStyle::Caption(role), 18);
    label->setGeometry(10, 10, 300, 40);
    // grab() paints the card and its label to a pixmap without the window being shown.
    const QImage image = card.grab().toImage();
    // The label ends at y 49, so this point lies on bare card, away from the text and the edges.
    const QColor ground = image.pixelColor(160, 70);
    // Makes sure the sampled ground is the theme's card colour, as the contrast below is measured
    // against it.
    QCOMPARE(ground, KitStyle::cardFill());
    QVERIFY2(contrast(image, label->geometry(), ground) >= least,
             qPrintable(QString::number(contrast(image, label->geometry(), ground))));
}

void tst_KitLook::keyboardFocusIsVisible_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("dark");
    // Eight kinds in two themes give sixteen rows. The kind also picks the branch that builds the
    // control.
    for (const char *kind : {"text button", "filled button", "kit button", "text link", "field", "bare field",
                             "amount box", "notes field"})
        for (const bool dark : {false, true})
            QTest::addRow("%s, %s", kind, dark ? "dark" : "light") << kind << dark;
}

// Tab onto a control changes how it looks: the focus frame shows on light and
// dark cards, on accent fills, on controls that paint themselves and round
// text fields, in their box or without one.
void tst_KitLook::keyboardFocusIsVisible()
{
    QFETCH(QString, kind);
    QFETCH(bool, dark);
    Session::isDark = dark;
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    // Takes the focus first, so that the control is at rest in the first picture and is then
    // reached with Tab as a user would.
    auto *before = new QPushButton(QStringLiteral("before"), &window);
    layout->addWidget(before);
    // Grabbed and focused widget are kept apart because a field's frame is painted round it, by
    // its box or holder. A picture of the field alone would miss it.
    QWidget *shown = nullptr; // what is grabbed
    QWidget *target = nullptr; // what takes the focus
    if (kind == QLatin1String("text button") || kind == QLatin1String("filled button")) {
        auto *button = new QPushButton(QStringLiteral("Yes"), &window);
        if (kind == QLatin1String("text button"))
            KitStyle::textButton(button);
        else
            KitStyle::filledButton(button);
        shown = target = button;
    } else if (kind == QLatin1String("kit button")) {
        shown = target = CommonHelper::buttonRed(QStringLiteral("Retry"), {}, &window);
    } else if (kind == QLatin1String("text link")) {
        shown = target = TextLink::make(QStringLiteral("Back"), QStringLiteral("backLink"), 15, &window);
    } else if (kind == QLatin1String("bare field") || kind == QLatin1String("notes field")) {
        // A field in no box of its own: the frame is drawn round the field.
        auto *holder = new QWidget(&window);
        auto *row = new QVBoxLayout(holder);
        if (kind == QLatin1String("bare field")) {
            auto *field = new QLineEdit(holder);
            KitStyle::field(field);
            target = field;
        } else {
            target = FormFields::growingText(QStringLiteral("notes"), CommonHelper::font(14), 2, holder);
        }
        row->addWidget(target);
        shown = holder;
    } else if (kind == QLatin1String("amount box")) {
        auto *box = new AmountBox(&window);
        target = box->field();
        shown = box;
    } else {
        // The branch for the plain "field" kind: a digit field inside an outlined box, with the
        // box grabbed.
        DecoratedBox *box = CommonHelper::outlinedBox(QStringLiteral("mobileRow"), &window);
        auto *row = new QVBoxLayout(box);
        target = CommonHelper::digitField(QStringLiteral("mobileField"), 20, box);
        row->addWidget(target);
        shown = box;
    }
    layout->addWidget(shown);
    window.show();
    window.activateWindow();
    // Only an active window gives its widgets the focus, so the key presses below depend on this
    // wait.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    before->setFocus(Qt::OtherFocusReason);
    // Taken while the first button has the focus, as the picture to compare with.
    const QImage resting = shown->grab().toImage();
    // The amount box's currency button comes before its field.
    for (int presses = 0; presses < 2 && QApplication::focusWidget() != target; ++presses)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), target);
    const QImage focused = shown->grab().toImage();
    QCOMPARE(focused.size(), resting.size()); // the frame does not move the layout
    // Counts pixels whose lightness moved by more than 60 steps. In a picture 200 px wide at least
    // 200 have to change: a frame's long sides give that, while a text cursor 1 px wide and 20
    // high gives just 20.
    int changed = 0;
    for (int y = 0; y < focused.height(); ++y)
        for (int x = 0; x < focused.width(); ++x)
            if (qAbs(focused.pixelColor(x, y).lightness() - resting.pixelColor(x, y).lightness()) > 60)
                ++changed;
    // A frame round the control, not a pixel here and there.
    QVERIFY2(changed >= focused.width(), qPrintable(QString::number(changed)));
}

void tst_KitLook::narrowTextsElideWithTheirTextAsTooltip_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("spare"); // px beyond (or short of) what the whole text needs
    QTest::addColumn<bool>("elided");
    // Three widths for each of four kinds. The spare is added to the width the whole text needs,
    // so -1 tests the exact border between whole and elided.
    for (const char *kind : {"eliding label", "label of the kit", "kit button", "text link"}) {
        QTest::addRow("%s, room to spare", kind) << kind << 8 << false;
        // One pixel short: no clipped last letter without an ellipsis.
        QTest::addRow("%s, a pixel short", kind) << kind << -1 << true;
        QTest::addRow("%s, half the room", kind) << kind << -80 << true;
    }
}

// Too narrow a control shows its text's start and an ellipsis, within its
// width, with the whole text as its tooltip; one wide enough shows it whole
// and has no tooltip of its own. A kit label gets it for a text set through
// its QLabel face too.
void tst_KitLook::narrowTextsElideWithTheirTextAsTooltip()
{
    QFETCH(QString, kind);
    QFETCH(int, spare);
    QFETCH(bool, elided);
    QString text = QStringLiteral("Karachi Wholesale Cloth Traders");
    QWidget window;
    window.resize(600, 200);
    QWidget *control = nullptr;
    int whole = 0; // the width that shows the whole text
    // Every kind has its own shownText(), so a function wraps it and the checks below can be the
    // same for all.
    std::function<QString()> shown;
    if (kind == QLatin1String("eliding label") || kind == QLatin1String("label of the kit")) {
        QLabel *label = kind == QLatin1String("eliding label")
                            ? new ElidingLabel(text, &window)
                            : CommonHelper::CommonTextleft2(QString(), Qt::black, 14, &window);
        // QLabel::setText() is not virtual, so a call through a QLabel pointer goes past any
        // setText() of the derived class. The eliding has to work for such a text as well.
        label->setText(text); // through QLabel's face for the kit's label
        auto *eliding = qobject_cast<ElidingLabel *>(label);
        QVERIFY2(eliding, "the kit's one-line label does not elide");
        // The text needs its own width plus the label's margin on both sides.
        whole = label->fontMetrics().horizontalAdvance(text) + 2 * label->margin();
        shown = [eliding] { return eliding->shownText(); };
        control = label;
    } else if (kind == QLatin1String("kit button")) {
        KitButton *button = CommonHelper::buttonRed(text, {}, &window);
        // This factory changes the letters, so the expected text is read back from the button and
        // its width measured on the capitals.
        text = button->text(); // in capitals
        // The shadow is drawn inside the widget's own rectangle, so its margins on both sides add
        // to the width the text needs.
        whole = button->fontMetrics().horizontalAdvance(text)
                + button->decoration().shadowMargins().left() + button->decoration().shadowMargins().right();
        shown = [button] { return button->shownText(); };
        control = button;
    } else {
        TextLink *link = TextLink::make(text, QStringLiteral("termsLink"), 15, &window);
        whole = link->sizeHint().width();
        shown = [link] { return link->shownText(); };
        control = link;
    }
    control->setGeometry(0, 0, whole + spare, 40);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // repaint() paints before it returns, so the shown text and the tooltip match the new width
    // when they are checked.
    control->repaint();
    QCOMPARE(shown() != text, elided);
    QCOMPARE(control->toolTip(), elided ? text : QString());
    if (elided) {
        // Without its last character, the ellipsis, the shown text has to be the start of the
        // whole one.
        QVERIFY2(shown().endsWith(QChar(0x2026)) && text.startsWith(shown().chopped(1)), qPrintable(shown()));
        QVERIFY2(control->fontMetrics().horizontalAdvance(shown()) <= control->width(), qPrintable(shown()));
    }
    // Widened again: the whole text, and the tooltip it set goes.
    control->setGeometry(0, 0, whole + 20, 40);
    control->repaint();
    QCOMPARE(shown(), text);
    QCOMPARE(control->toolTip(), QString());
}

void tst_KitLook::buttonIconKeepsItsPlace_data()
{
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::addColumn<bool>("after");
    QTest::addColumn<bool>("iconOnTheLeft");
    // A leading icon is on the left when the text runs left to right; turning either the direction
    // or the place swaps the side, and turning both brings it back.
    QTest::newRow("leading icon, left to right") << Qt::LeftToRight << false << true;
    QTest::newRow("leading icon, right to left") << Qt::RightToLeft << false << false;
    QTest::newRow("trailing arrow, left to right") << Qt::LeftToRight << true << false;
    QTest::newRow("trailing arrow, right to left") << Qt::RightToLeft << true << true;
}

// A drop-down's arrow trails its name in either direction, and an elided
// name leaves the arrow whole inside the button.
void tst_KitLook::buttonIconKeepsItsPlace()
{
    QFETCH(Qt::LayoutDirection, direction);
    QFETCH(bool, after);
    QFETCH(bool, iconOnTheLeft);
    // The name fits in 400 px and is elided in 120, which the last check of the loop confirms. The
    // icon's place has to hold in both.
    for (const int width : {400, 120}) {
        KitButton button;
        button.setText(QStringLiteral("Al-Noor General Store and Traders"));
        button.setIcon(KitIcons::icon(QStringLiteral("arrow_down"), Qt::black, 20));
        button.setIconAfterText(after);
        button.setLayoutDirection(direction);
        button.resize(width, 40);
        // Painting into a recorder gives the rectangles of the icon and the text directly, so no
        // pixels have to be searched for them.
        PaintRecorder recorder(button.size());
        button.render(&recorder);
        // Exactly one picture is expected, so the first one recorded has to be the icon.
        QCOMPARE(recorder.pictures.size(), 1);
        const QRectF icon = recorder.pictures.first().target;
        const PaintRecorder::Line line = recorder.lineAt(0, button.height());
        QVERIFY(!line.runs.isEmpty());
        // The icon and the text may touch but not overlap, on whichever side the row expects the
        // icon.
        QVERIFY2(iconOnTheLeft ? icon.right() <= line.box.left() : icon.left() >= line.box.right(),
                 qPrintable(QStringLiteral("icon at x %1..%2, text at %3..%4, %5 px")
                                .arg(icon.left()).arg(icon.right()).arg(line.box.left())
                                .arg(line.box.right()).arg(width)));
        QVERIFY(icon.left() >= 0 && icon.right() <= width);
        QCOMPARE(button.isElided(), width < 300);
    }
}

void tst_KitLook::photoBoxNarrowsToItsRow_data()
{
    QTest::addColumn<int>("photos");
    QTest::addColumn<int>("room");
    // The two widths lie on either side of the 160 px a form asks for, each with no photo and with
    // all three slots in use.
    for (const int photos : {0, 3})
        for (const int room : {130, 300})
            QTest::addRow("%d photos, %d px", photos, room) << photos << room;
}

// A form asks the box for 160 px; where its row is narrower the box narrows
// with it, the slots shrinking, and nothing inside reaches past it.
void tst_KitLook::photoBoxNarrowsToItsRow()
{
    QFETCH(int, photos);
    QFETCH(int, room);
    constexpr QSize thumb(30, 30);
    QWidget row;
    auto *layout = new QHBoxLayout(&row);
    // Without margins the box can have the whole width of the row, so `room` is exactly what it
    // has to fit in.
    layout->setContentsMargins(0, 0, 0, 0);
    auto *box = new PhotoSlotsBox(thumb, &row);
    // The 160 is a wish, not a hard limit: the size hint still has to give at least that, while in
    // a row of 130 px the box becomes narrower.
    box->setMinimumSize(160, 50);
    std::array<PhotoSlotsBox::Slot, 3> states;
    for (int at = 0; at < photos; ++at)
        states.at(size_t(at)).remote = true;
    box->setSlots(photos, states, Qt::black);
    layout->addWidget(box, 1, Qt::AlignTop);
    row.resize(room, 80);
    row.show();
    QVERIFY(QTest::qWaitForWindowExposed(&row));
    QVERIFY(box->sizeHint().width() >= 160);
    QVERIFY2(box->width() <= room, qPrintable(QString::number(box->width())));
    // Compares two conditions: below 160 px at a room of 130, and at least 160 at a room of 300. A
    // box that shrank without need would fail too.
    QCOMPARE(box->width() >= 160, room >= 160);
    for (QWidget *part : box->findChildren<QWidget *>()) {
        // Hidden parts are skipped, as they paint nothing and their place does not matter.
        if (!part->isVisibleTo(box))
            continue;
        // findChildren() goes down through all levels, so a part's position is mapped from its own
        // parent to the box before it is compared.
        const QRect inBox(part->mapTo(box, QPoint(0, 0)), part->size());
        QVERIFY2(box->rect().contains(inBox),
                 qPrintable(QStringLiteral("%1 at %2,%3 %4x%5 in a box %6 px wide")
                                .arg(part->objectName()).arg(inBox.x()).arg(inBox.y())
                                .arg(inBox.width()).arg(inBox.height()).arg(box->width())));
    }
    // With room, the slots keep the thumbnail's size.
    if (photos > 0 && room >= 160)
        QCOMPARE(box->findChild<QWidget *>(QStringLiteral("photoSlot1"))->width(), thumb.width() + 8);
}

QTEST_MAIN(tst_KitLook)
#include "tst_kitlook.moc"
