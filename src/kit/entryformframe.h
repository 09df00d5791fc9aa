// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include "amountbox.h"
#include "formfields.h"

#include <itemmodel.h>

#include <QColor>
#include <QFont>
#include <QMargins>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QWidget>

class DecoratedBox;
class ItemLinesTable;
class KitButton;
class QAbstractButton;
class QLabel;
class QLineEdit;
class QScrollArea;
class QToolButton;
class QVBoxLayout;
class S;
class SavedMark;
class SideFill;

// What the entry forms (ledger, cash, bill, stock) share: the header with
// its title and close control, the page scrolling up and down only, the
// amount box with its calculator line, the items block, the text cards, the
// date and time row, the photos row with the bill number, the save bar and
// the saved mark over the pane; the keys (Enter saves, Escape closes) and the
// language and direction changes. A form builds on it in its constructor,
// row by row in Tab order, and ends with setupSaveBar().
class EntryFormFrame : public QWidget
{
    Q_OBJECT

public:
    // The object names of the frame's parts; an empty name is left unset.
    struct Names
    {
        QString pane;
        QString header;
        QString close;
        QString title;
        QString card;
        QString save;
        QString savedMark;
    };

    // How one form's frame looks; plainLook() and cardLook() are the two
    // families the forms start from.
    struct Look
    {
        int headerHeight = 64;
        // At least headerHeight tall, taller for a title that wraps.
        bool headerGrows = false;
        QMargins headerMargins{8, 0, 8, 0};
        qreal titleSize = 18;
        // Centred and wrapping, a space the close control's width after it
        // keeping it centred across the bar; otherwise at the leading side.
        bool titleCentred = true;
        int titleMaxHeight = QWIDGETSIZE_MAX;
        // When set, the title is at most this many of its lines tall.
        int titleMaxLines = 0;

        // The rows on a card inside the page, rather than on the page.
        bool card = false;
        // The page scrolls up and down only, held to the pane's width.
        bool fitToWidth = false;
        // Around the rows (around the card, and inside it) and the save bar.
        int margin = 16;
        int textCardMargin = 6;

        QMargins itemsMargins{4, 4, 4, 4};
        int itemsSpacing = -1;
        int addItemHeight = 44;
        qreal addItemTextSize = 15;

        // The tap boxes (date, time, party).
        FormBoxLook box{12, -1, 14};
        // Each date and time box wide enough for its text whole.
        bool whenKeptWhole = false;

        int saveRadius = 24;
        int saveHeight = 48;
        QFont saveFont;
        int savedRing = 80;
        QString (S::*savedText)() const = nullptr;
    };

    static Look plainLook();
    static Look cardLook();

    EntryFormFrame(const Names &names, const Look &look, QWidget *parent = nullptr);

protected:
    // The form's texts, from the constructor and on each language change.
    virtual void retranslateUi() = 0;
    // The form drawn from its service, on each change and direction change.
    virtual void refresh() = 0;
    virtual void save() = 0;
    virtual void closeForm() = 0;

    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

    // Where the rows go, in Tab order.
    QWidget *rowParent() const { return m_rowParent; }
    QVBoxLayout *column() const { return m_column; }
    QLabel *title() const { return m_title; }
    void setGreen(bool green);

    // A programmatic update of the fields: typing handlers hear nothing
    // while it lasts.
    [[nodiscard]] QScopedValueRollback<bool> updating() { return QScopedValueRollback<bool>(m_updating, true); }

    // The amount box, in the column: its edits (not the frame's own updates),
    // Enter and backspace go to the service's onChange, evalExpression and
    // backSpace. `service` is the form's member holding its service.
    template<typename ServicePointer>
    AmountBox *setupAmountBox(const ServicePointer &service)
    {
        AmountBox *box = addAmountBox();
        connect(box, &AmountBox::edited, this, [this, &service](const QString &text) {
            if (service && !m_updating)
                service->onChange(text);
        });
        connect(box, &AmountBox::submitted, this, [&service](const QString &text) {
            if (service)
                service->evalExpression(text);
        });
        connect(box, &AmountBox::backspaceClicked, this, [&service] {
            if (service)
                service->backSpace();
        });
        return box;
    }
    struct AmountState
    {
        QColor side;
        qreal prefixSize = 20;
        QString text;
        int cursor = 0;
        // A new value takes the focus to the amount field once.
        int focus = -1;
        bool rowVisible = false;
        QString history;
        QString result;
        bool invalid = false;
    };
    void showAmount(const AmountState &state);
    // The next focus value takes the focus again (a new service).
    void forgetAmountFocus() { m_shownFocus = -1; }

    // The items block ("Add Item" and the picked lines); returns the button.
    QAbstractButton *setupItems(const QString &boxName, const QString &buttonName);
    QWidget *itemsBlock() const;
    void showItems(const QList<ItemModel> &lines);

    // An outlined card for a text field, in the column.
    DecoratedBox *addTextCard(const QString &name = QString());
    // The photos and, on an outlined card beside them, the bill number.
    DecoratedBox *setupPhotosRow(QWidget *photos, int photosStretch, const QString &billCardName);

    // An outlined box with an icon and a text that reacts to a tap.
    KitButton *tapBox(const QString &name, const QString &textName, QLabel **icon, QLabel **text,
                      const QColor &ink);
    // Two boxes side by side, in the column.
    void addPair(QWidget *first, QWidget *second);
    struct When
    {
        KitButton *date = nullptr;
        KitButton *time = nullptr;
    };
    When setupWhenRow(const QString &dateName, const QString &dateTextName, const QString &timeName,
                      const QString &timeTextName, const QColor &ink);
    void showWhen(const QString &date, const QString &time, const QColor &iconInk, const QColor &textInk);

    // Save under the scrolling page, and the saved mark over the pane.
    void setupSaveBar();
    void showSaved(bool shown);

    // A field's text from the service, left as it is when it already shows it.
    static void showText(QPlainTextEdit *field, const QString &text);
    // `typed(text)` on each change the user makes to `field`.
    template<typename Typed>
    void onTyped(QPlainTextEdit *field, Typed typed)
    {
        connect(field, &QPlainTextEdit::textChanged, this, [this, field, typed] {
            if (!m_updating)
                typed(field->toPlainText());
        });
    }

private:
    AmountBox *addAmountBox();
    void setupHeader();
    void setupBody();
    void retranslateFrame();

    Names m_names;
    Look m_look;
    bool m_updating = false;
    int m_shownFocus = -1;

    SideFill *m_header = nullptr;
    QLabel *m_title = nullptr;
    QToolButton *m_close = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_rowParent = nullptr;
    QVBoxLayout *m_column = nullptr;

    AmountBox *m_amountBox = nullptr;

    DecoratedBox *m_items = nullptr;
    QLabel *m_addItemText = nullptr;
    QLabel *m_addItemArrow = nullptr;
    ItemLinesTable *m_itemLines = nullptr;

    QLabel *m_dateIcon = nullptr;
    QLabel *m_dateText = nullptr;
    QLabel *m_timeIcon = nullptr;
    QLabel *m_timeText = nullptr;

    SideFill *m_save = nullptr;
    SavedMark *m_savedMark = nullptr;
};
