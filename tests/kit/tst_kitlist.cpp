// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include <kitlistdelegate.h>
#include <kitlistmodel.h>
#include <kitlistview.h>

#include <QImage>
#include <QListView>
#include <QPainter>
#include <QSignalSpy>
#include <QtTest>

#include <functional>
#include <utility>

namespace {

// The row type of the model under test. A default Line has id 0 and no name; it serves as the
// filler where a call is expected to change nothing.
struct Line
{
    qint64 id = 0;
    QString name;
};

// Supplies just the two hooks, the id of a row and its value for a role. Storing rows, emitting
// signals and fetching pages are left to KitListModel, so the tests on this class exercise the
// base.
class LineModel : public KitListModel<Line>
{
public:
    // The model's own roles start at FirstRowRole, which keeps them apart from the inherited
    // IdRole.
    enum Role { NameRole = FirstRowRole };
    using KitListModel<Line>::KitListModel;

protected:
    QVariant idOf(const Line &line) const override { return line.id; }
    QVariant roleData(const Line &line, int role) const override
    {
        // An unknown role gives an invalid QVariant, which batchesResetAndPagesInsert() checks
        // with the decoration role.
        return role == Qt::DisplayRole || role == NameRole ? QVariant(line.name) : QVariant();
    }
};

// Makes consecutive ids from `from` to `from + count - 1`: lines(1001, 500) ends at id 1500. With
// `from` at 1 a row's id is its row number plus one, which many checks rely on.
QList<Line> lines(qint64 from, int count)
{
    QList<Line> out;
    for (qint64 id = from; id < from + count; ++id)
        out.append({id, QStringLiteral("line %1").arg(id)});
    return out;
}

// A bar from 10 px after the leading edge, 60 wide, and a text after it.
class BarDelegate : public KitListDelegate
{
public:
    // The 40 is the row height, which viewMeasuresOneRow() reads back from the view.
    BarDelegate()
        : KitListDelegate(40)
    {
    }

protected:
    void paintRow(QPainter *painter, const QStyleOptionViewItem &option,
                  const QModelIndex &index) const override
    {
        // The rectangle is given as for left to right and place() turns it for the option's
        // direction. In a row 400 px wide the bar covers x 10 to 69, or mirrored 330 to 389.
        painter->fillRect(place(option, QRect(10, 5, 60, 10)), Qt::red);
        painter->setPen(Qt::black);
        drawText(painter, option, QRect(80, 18, 200, 20), Qt::AlignLeft | Qt::AlignVCenter,
                 index.data().toString());
    }
};

// The columns of `image` holding a pixel of the colour, first and last.
std::pair<int, int> span(const QImage &image, const std::function<bool(QColor)> &holds)
{
    // Both stay -1 when no pixel matches, so a caller has to check for that before using them as
    // positions.
    int first = -1;
    int last = -1;
    for (int x = 0; x < image.width(); ++x) {
        for (int y = 0; y < image.height(); ++y) {
            if (holds(image.pixelColor(x, y))) {
                if (first < 0)
                    first = x;
                last = x;
                // One matching pixel settles a column, so the rest of it need not be read.
                break;
            }
        }
    }
    return {first, last};
}

} // namespace

// Checks the list kit at three levels: the model through the signals it emits, the delegate
// through the pixels it paints, and the view through its row geometry and focus policy. The cases
// build their own models and views and share no state, so their order does not matter.
class tst_KitList : public QObject
{
    Q_OBJECT

private slots:
    void batchesResetAndPagesInsert();
    void pagesThatFollowAreListedInDoublingBatches();
    void localChangesTouchTheirRows();
    void growsFromAPageSource();
    void delegateMirrors_data();
    void delegateMirrors();
    void viewMeasuresOneRow();
    void anEmptyListIsNoTabStop();
};

void tst_KitList::batchesResetAndPagesInsert()
{
    LineModel model;
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy inserts(&model, &QAbstractItemModel::rowsInserted);

    model.resetRows(lines(1, 1000));
    QCOMPARE(resets.count(), 1);
    QCOMPARE(inserts.count(), 0);
    QCOMPARE(model.rowCount(), 1000);

    model.appendRows(lines(1001, 500));
    // An empty page emits nothing; the counts below stay at one reset and one insert.
    model.appendRows({});
    QCOMPARE(resets.count(), 1);
    QCOMPARE(inserts.count(), 1);
    // The arguments of rowsInserted are parent, first and last. 500 rows added after 1000 are rows
    // 1000 to 1499, reported in a single insert.
    QCOMPARE(inserts.first().at(1).toInt(), 1000);
    QCOMPARE(inserts.first().at(2).toInt(), 1499);

    const QModelIndex last = model.index(1499);
    QCOMPARE(last.data(LineModel::IdRole).toLongLong(), 1500);
    QCOMPARE(last.data(LineModel::NameRole).toString(), QStringLiteral("line 1500"));
    QCOMPARE(last.data(Qt::DecorationRole), QVariant());
    QCOMPARE(model.index(0).data(LineModel::IdRole).toLongLong(), 1);
    // Row 1500 is one past the end, so index() gives an invalid index and data() an empty value.
    QCOMPARE(model.data(model.index(1500), LineModel::IdRole), QVariant());
    QCOMPARE(model.roleNames().value(LineModel::IdRole), QByteArray("id"));
    // A list has no children below its rows, so a valid parent has to give 0.
    QCOMPARE(model.rowCount(model.index(0)), 0);
}

// A long load of pages: the view hears of the rows in a few batches, each
// at least the size of the list before it, and of every row at the last page.
void tst_KitList::pagesThatFollowAreListedInDoublingBatches()
{
    LineModel model;
    QSignalSpy inserts(&model, &QAbstractItemModel::rowsInserted);
    model.resetRows(lines(1, 60));
    qint64 next = 61;
    for (int page = 0; page < 500; ++page, next += 200) {
        // The flag says that more pages follow, which lets the model hold rows back. heldCount()
        // has all of them: 260 after the first page, 60 and 200.
        model.appendRows(lines(next, 200), true);
        QCOMPARE(model.heldCount(), int(next + 199));
        QVERIFY(model.rowCount() <= model.heldCount());
    }
    // Every insert at least doubles the listed rows, starting from 60. The load ends at 60 + 500 *
    // 200 = 100060 rows, and eleven doublings would already give 122880, so 12 leaves some room.
    QVERIFY2(inserts.count() <= 12, qPrintable(QString::number(inserts.count())));
    int listed = 60;
    for (const QList<QVariant> &insert : std::as_const(inserts)) {
        // Each batch starts where the one before it ended, with no gap or overlap. The next check
        // wants at least as many new rows as were listed: the first batch has to add 60 or more.
        QCOMPARE(insert.at(1).toInt(), listed);
        QVERIFY(insert.at(2).toInt() + 1 - listed >= listed);
        listed = insert.at(2).toInt() + 1;
    }
    QCOMPARE(model.index(model.rowCount() - 1).data(LineModel::IdRole).toLongLong(), qint64(model.rowCount()));
    QCOMPARE(model.data(model.index(model.rowCount()), LineModel::IdRole), QVariant());

    // Without the flag this is the last page, so all held rows are listed. `next` is 100061 here,
    // and ten more rows make 100070, which is `next + 9`.
    model.appendRows(lines(next, 10));
    QCOMPARE(model.rowCount(), int(next + 9));
    QCOMPARE(model.index(int(next) + 8).data(LineModel::IdRole).toLongLong(), next + 9);

    // A local change while rows are held lists them first.
    model.appendRows(lines(next + 10, 5), true);
    model.replaceRowAt(model.heldCount() - 1, {-1, QStringLiteral("changed")});
    QCOMPARE(model.rowCount(), model.heldCount());
    QCOMPARE(model.index(model.rowCount() - 1).data(LineModel::NameRole).toString(), QStringLiteral("changed"));
}

void tst_KitList::localChangesTouchTheirRows()
{
    LineModel model;
    model.resetRows(lines(1, 5));
    // The spies are made after the first fill, so its reset is not counted and the count has to be
    // 0 at the end.
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy inserts(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removes(&model, &QAbstractItemModel::rowsRemoved);

    const int at = model.rowOf(qint64(3));
    QCOMPARE(at, 2);
    model.replaceRowAt(at, {3, QStringLiteral("edited")});
    QCOMPARE(changes.count(), 1);
    QCOMPARE(changes.first().at(0).toModelIndex().row(), 2);
    QCOMPARE(changes.first().at(1).toModelIndex().row(), 2);
    QCOMPARE(model.index(2).data().toString(), QStringLiteral("edited"));

    model.insertRowAt(0, {9, QStringLiteral("new")});
    QCOMPARE(inserts.count(), 1);
    QCOMPARE(inserts.first().at(1).toInt(), 0);
    QCOMPARE(model.rowOf(qint64(3)), 3);

    // The insert at the top has moved id 1 from row 0 to row 1, and the removal reports that row.
    // Looking the id up again afterwards gives -1.
    model.removeRowAt(model.rowOf(qint64(1)));
    QCOMPARE(removes.count(), 1);
    QCOMPARE(removes.first().at(1).toInt(), 1);
    QCOMPARE(model.rowOf(qint64(1)), -1);

    // Rows that are not there change nothing.
    model.replaceRowAt(-1, {});
    // One past the last row. Together with -1, which rowOf() gives for an unknown id, it covers
    // both ends of the valid range.
    model.replaceRowAt(model.rowCount(), {});
    model.removeRowAt(-1);
    QCOMPARE(changes.count(), 1);
    QCOMPARE(removes.count(), 1);
    QCOMPARE(resets.count(), 0);
    QCOMPARE(model.rowCount(), 5);
}

void tst_KitList::growsFromAPageSource()
{
    LineModel model;
    // Rows from an earlier fill, there to show that setting a source drops them.
    model.resetRows(lines(1, 3));
    int asked = 0;
    model.setPageSource([&asked] {
        ++asked;
        // The first two calls give ids 1 to 10 and 11 to 20, the third an empty page. The empty
        // page ends the fetching without an insert: three calls, two inserts, 20 rows.
        return asked <= 2 ? lines(1 + (asked - 1) * 10, 10) : QList<Line>();
    });
    QCOMPARE(model.rowCount(), 0);
    QSignalSpy inserts(&model, &QAbstractItemModel::rowsInserted);
    while (model.canFetchMore({}))
        model.fetchMore({});
    QCOMPARE(asked, 3);
    QCOMPARE(inserts.count(), 2);
    QCOMPARE(model.rowCount(), 20);
    QCOMPARE(model.index(19).data(LineModel::IdRole).toLongLong(), 20);

    // A new batch drops the source.
    model.setPageSource([] { return lines(1, 1); });
    model.resetRows(lines(1, 2));
    QVERIFY(!model.canFetchMore({}));
}

void tst_KitList::delegateMirrors_data()
{
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::newRow("left to right") << Qt::LeftToRight;
    QTest::newRow("right to left") << Qt::RightToLeft;
}

void tst_KitList::delegateMirrors()
{
    QFETCH(Qt::LayoutDirection, direction);
    LineModel model;
    model.resetRows({{1, QStringLiteral("WWWW")}});
    BarDelegate delegate;

    QImage image(400, 40, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QStyleOptionViewItem option;
    option.rect = image.rect();
    option.direction = direction;
    option.state = QStyle::State_Enabled;
    {
        // The scope ends the painter before the image is read.
        QPainter painter(&image);
        delegate.paint(&painter, option, model.index(0));
    }
    // The two colour tests cannot both hold for a pixel: the bar needs a high red value, the text
    // a low one. White fits neither because of its green.
    const auto bar = span(image, [](QColor c) { return c.red() > 200 && c.green() < 60; });
    const auto text = span(image, [](QColor c) {
        return c.red() < 100 && c.green() < 100 && c.blue() < 100;
    });
    QVERIFY(text.first >= 0);
    if (direction == Qt::LeftToRight) {
        QCOMPARE(bar, std::make_pair(10, 69));
        QVERIFY2(text.first >= 80 && text.second < 200, qPrintable(QString::number(text.first)));
    } else {
        QCOMPARE(bar, std::make_pair(400 - 70, 400 - 11));
        QVERIFY2(text.second < 400 - 80 && text.first > 200, qPrintable(QString::number(text.second)));
    }
}

void tst_KitList::viewMeasuresOneRow()
{
    LineModel model;
    // With this many rows, measuring each would be slow. Uniform item sizes let the view measure
    // one row and take the others to be the same.
    model.resetRows(lines(1, 100000));
    QListView view;
    view.resize(300, 400);
    KitListView::prepare(&view, &model, new BarDelegate);
    QVERIFY(view.uniformItemSizes());
    // Qt's setItemDelegate() does not take ownership, so prepare() has to make the view the
    // delegate's parent for the two to go together.
    QCOMPARE(view.itemDelegate()->parent(), &view);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QCOMPARE(view.visualRect(model.index(99999)).height(), 40);
    QCOMPARE(view.visualRect(model.index(1)).top() - view.visualRect(model.index(0)).top(), 40);
}

// Nothing to show the focus on, nor a row to act on: Tab passes an empty
// list by, and stops on it again once it has rows.
void tst_KitList::anEmptyListIsNoTabStop()
{
    LineModel model;
    QListView view;
    KitListView::prepare(&view, &model, new BarDelegate);
    QVERIFY(!(view.focusPolicy() & Qt::TabFocus));
    model.resetRows(lines(1, 3));
    QCOMPARE(view.focusPolicy(), Qt::StrongFocus);
    model.resetRows({});
    QVERIFY(!(view.focusPolicy() & Qt::TabFocus));
    // A list its owner keeps out of the Tab order stays out when filled.
    view.setFocusPolicy(Qt::NoFocus);
    model.resetRows(lines(1, 3));
    QCOMPARE(view.focusPolicy(), Qt::NoFocus);

    // A view prepared before its service's model arrives follows that model,
    // and no longer the one it had.
    QListView later;
    // A null model is accepted and counts as an empty list.
    KitListView::prepare(&later, nullptr, new BarDelegate);
    QVERIFY(!(later.focusPolicy() & Qt::TabFocus));
    LineModel serviceRows;
    KitListView::setModel(&later, &serviceRows);
    // Rows that arrive by an insert have to bring the Tab stop back too, not only those that come
    // with a reset.
    serviceRows.appendRows(lines(1, 2));
    QCOMPARE(later.focusPolicy(), Qt::StrongFocus);
    // From here the view follows `model`: emptying that one takes the Tab stop away, and filling
    // `serviceRows` must not bring it back.
    KitListView::setModel(&later, &model);
    model.resetRows({});
    QVERIFY(!(later.focusPolicy() & Qt::TabFocus));
    serviceRows.resetRows(lines(1, 5));
    QVERIFY(!(later.focusPolicy() & Qt::TabFocus));
}

QTEST_MAIN(tst_KitList)
#include "tst_kitlist.moc"
