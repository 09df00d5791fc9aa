// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "citypickerdialog.h"

#include <commonhelper.h>
#include <decoratedbox.h>
#include <kiticons.h>
#include <kitlistdelegate.h>
#include <kitlistmodel.h>
#include <kitlistview.h>
#include <kitstyle.h>
#include <overlaydialog.h>
#include <uibridge.h>

#include <parentclass.h>
#include <s.h>

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// Shows a modal card over the caller's window for picking one city or province by name. Both
// pickers share PickerDialog, whose list draws its rows through a small model and delegate. The
// city picker works through the callbacks of a CitySource: typing goes to search, the rows come
// from shown, and the outcome is delivered when the dialog finishes. The province picker takes a
// fixed list and reports straight from the click.
constexpr int s_cardWidth = 400;
constexpr int s_rowHeight = 40;

class CityNameModel : public KitListModel<CityModel>
{
public:
    using KitListModel::KitListModel;

protected:
    // The name is the row's identity as well as its text, so two entries with the same name share
    // one id.
    QVariant idOf(const CityModel &city) const override { return city.name; }
    QVariant roleData(const CityModel &city, int role) const override
    {
        return role == Qt::DisplayRole ? QVariant(city.name) : QVariant();
    }
};

// One name, at the leading side, with the kit's rule under it.
class CityRowDelegate : public KitListDelegate
{
public:
    explicit CityRowDelegate(QObject *parent)
        : KitListDelegate(s_rowHeight, parent)
    {
    }

protected:
    void paintRow(QPainter *painter, const QStyleOptionViewItem &option,
                  const QModelIndex &index) const override
    {
        painter->setFont(CommonHelper::font(ParentClass::changeSize(15)));
        painter->setPen(KitStyle::rowInk());
        // The rectangle is measured from the row's own corner, not the list's. It keeps 16 pixels
        // free on both sides and one at the bottom for the rule: a row 400 wide and 40 high leaves
        // 368 by 39 for the text.
        const QRect text(16, 0, option.rect.width() - 32, option.rect.height() - 1);
        drawText(painter, option, text, Qt::AlignLeft | Qt::AlignVCenter, index.data().toString());
    }
};

// The card both pickers share: a title, an optional search row, the list.
class PickerDialog : public OverlayDialog
{
public:
    // Without withSearch no field is created and search() returns null, so only a caller that
    // asked for the field may use it.
    PickerDialog(QWidget *window, const QString &objectName, const QString &title, bool withSearch)
        : OverlayDialog(window)
    {
        setObjectName(objectName);
        // The dialog deletes itself on closing. Handlers that hold its raw pointer must therefore
        // be connected with the dialog as context, so that they go with it.
        setAttribute(Qt::WA_DeleteOnClose);
        QFrame *card = this->card();
        KitStyle::card(card, 12);
        auto *layout = new QVBoxLayout(card);
        layout->setContentsMargins(0, 16, 0, 12);
        layout->setSpacing(10);

        auto *heading = new QLabel(title, card);
        KitStyle::caption(heading, KitStyle::Caption::Title, ParentClass::changeSize(17), QFont::Bold);
        heading->setAlignment(Qt::AlignCenter);
        layout->addWidget(heading);

        if (withSearch) {
            auto *row = new QHBoxLayout();
            row->setContentsMargins(16, 0, 16, 0);
            DecoratedBox *box = CommonHelper::box(CommonHelper::strokeboxDecoration(), card);
            box->setFixedHeight(46);
            box->setShowsFocus(true);
            auto *boxLayout = new QHBoxLayout(box);
            boxLayout->setContentsMargins(12, 0, 12, 0);
            boxLayout->setSpacing(8);
            auto *icon = new QLabel(box);
            icon->setPixmap(KitIcons::pixmap(QStringLiteral("search"), KitStyle::iconInk(), 20,
                                             devicePixelRatioF()));
            boxLayout->addWidget(icon);
            m_search = new QLineEdit(box);
            m_search->setObjectName(objectName + QStringLiteral("Search"));
            m_search->setPlaceholderText(S::of().search());
            KitStyle::field(m_search, ParentClass::changeSize(15));
            boxLayout->addWidget(m_search, 1);
            row->addWidget(box);
            layout->addLayout(row);
        }

        // The model belongs to the dialog and the delegate to the list, so both are freed together
        // with the card.
        m_model = new CityNameModel(this);
        m_list = new QListView(card);
        m_list->setObjectName(objectName + QStringLiteral("List"));
        KitListView::prepare(m_list, m_model, new CityRowDelegate(m_list));
        layout->addWidget(m_list, 1);
    }

    QLineEdit *search() const { return m_search; }
    QListView *list() const { return m_list; }
    void setRows(const QList<CityModel> &rows) { m_model->resetRows(rows); }
    QString nameAt(const QModelIndex &index) const { return index.data().toString(); }

protected:
    QRect cardGeometry() const override
    {
        // The card leaves 80 pixels of the window's height free, within 240 to 560. A window 500
        // high gives a card of 420 starting at 40; one 800 high gives 560 starting at 120.
        const int height = qBound(240, this->height() - 80, 560);
        return QRect((width() - s_cardWidth) / 2, (this->height() - height) / 2, s_cardWidth, height);
    }

private:
    CityNameModel *m_model = nullptr;
    QLineEdit *m_search = nullptr;
    QListView *m_list = nullptr;
};

QWidget *windowOf(QWidget *over)
{
    return over ? over->window() : nullptr;
}

} // namespace

// Nothing opens when there is no widget to take a window from. Otherwise the call returns at once,
// and the choice arrives later through the source's callbacks.
void CityPickerDialog::showCity(QWidget *over, CitySource source)
{
    QWidget *window = windowOf(over);
    if (!window)
        return;
    UiBridge::releaseFocus();
    auto *dialog = new PickerDialog(window, QStringLiteral("cityPicker"), S::of().select_city(), true);
    // The rows are fetched anew through shown on each redraw, so the dialog keeps no filter state
    // of its own.
    const auto redraw = [dialog, shown = source.shown] {
        if (shown)
            dialog->setRows(shown());
    };
    redraw();
    if (source.service)
        QObject::connect(source.service.data(), &Notifier::changed, dialog, redraw);
    // Whether a service exists is noted once, at opening. With one, search makes it signal
    // changed() and the connection above redraws; redrawing here too would do the work twice.
    QObject::connect(dialog->search(), &QLineEdit::textChanged, dialog,
                     [search = source.search, redraw, notifies = !source.service.isNull()](
                         const QString &text) {
                         if (search)
                             search(text);
                         // The service's changed() shows the result; without one, here.
                         if (!notifies)
                             redraw();
                     });
    // Shared pointers keep the choice alive after this function returns, for the click and finish
    // handlers alike. The separate flag tells a cancelled dialog from a picked name that happens
    // to be empty.
    auto picked = std::make_shared<QString>();
    auto hasPick = std::make_shared<bool>(false);
    QObject::connect(dialog->list(), &QListView::clicked, dialog,
                     [dialog, picked, hasPick](const QModelIndex &index) {
                         *picked = dialog->nameAt(index);
                         *hasPick = true;
                         // Both values must be filled before accept(), because the finish handler
                         // reads them.
                         dialog->accept();
                     });
    QObject::connect(dialog, &OverlayDialog::finished, dialog,
                     [source, picked, hasPick](int) {
                         // The pick is delivered first, then the list is reset. The reset also
                         // runs after a cancel, so a half-typed search does not leave the
                         // service's list filtered for the next opening.
                         if (*hasPick && source.pick)
                             source.pick(*picked);
                         if (source.reset)
                             source.reset();
                     });
    dialog->showOver();
    dialog->search()->setFocus();
}

void CityPickerDialog::showProvince(QWidget *over, const QList<CityModel> &provinces,
                                    std::function<void(const QString &name)> pick)
{
    QWidget *window = windowOf(over);
    if (!window)
        return;
    UiBridge::releaseFocus();
    auto *dialog = new PickerDialog(window, QStringLiteral("provincePicker"),
                                    S::of().select_province(), false);
    dialog->setRows(provinces);
    QObject::connect(dialog->list(), &QListView::clicked, dialog,
                     [dialog, pick](const QModelIndex &index) {
                         // The name is copied out before accept() starts closing the dialog that
                         // owns the model behind the index. A cancelled dialog never calls pick.
                         const QString name = dialog->nameAt(index);
                         dialog->accept();
                         if (pick)
                             pick(name);
                     });
    dialog->showOver();
}
