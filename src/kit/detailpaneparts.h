// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include "kitstyle.h"
#include "taprow.h"

#include <QPixmap>
#include <QString>

#include <array>
#include <functional>

class QFrame;
class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

// The pieces the entry detail panes of the books are made of: captions and
// figures placed by the pane's direction, the red text actions, the party
// chip, the photo row and the backup and delete cards. Names of the pieces
// start with the pane's `prefix` ("cashDetails", "stockDetail"), so a test
// finds each by name.
class DetailPaneParts
{
public:
    DetailPaneParts() = delete;

    // A new page for the pane's scroll area: a column holding the first card,
    // named `cardName`. The page is made inside the scroll area so its labels
    // take the pane's direction.
    struct Page
    {
        QWidget *page = nullptr;
        QVBoxLayout *column = nullptr;
        QFrame *card = nullptr;
        QVBoxLayout *cardColumn = nullptr;
    };
    static Page newPage(QScrollArea *scroll, const QString &cardName);
    // The page in place of the one shown, at the same scroll position. The old
    // page goes later: a control of it may be the one whose click led here.
    static void showPage(QScrollArea *scroll, QWidget *page);

    // A label at the pane's leading edge whatever script the text is in.
    static QLabel *text(const QString &value, KitStyle::Caption role, int size, int weight,
                        QWidget *parent, const QString &name = {});
    // Money and quantities read left to right in every language, at the
    // trailing edge of `pane`.
    static QLabel *figure(const QString &value, int size, int weight, QWidget *pane,
                          QWidget *parent, const QString &name = {});
    // An icon and the caption in capitals, in the kit's red.
    static QPushButton *redAction(const QString &caption, const QString &icon, const QString &name,
                                  QWidget *parent);
    static void addRule(QVBoxLayout *layout);
    // A caption over a wrapped text, then a rule.
    static void addBlock(QVBoxLayout *card, const QString &caption, const QString &body,
                         const QString &name);

    // The party row: a chip with `icon` and the name, "Ledger" at its end.
    // Named prefix + "Party", "PartyIcon", "PartyName", "Ledger".
    static TapRow *partyRow(const QString &prefix, const QPixmap &icon, const QString &name,
                            QWidget *parent);

    struct PhotoSlot
    {
        bool shown = false;
        QString file;      // shown as the photo when it exists
        bool loading = false;
    };
    // The row of up to three 60 x 60 photo tiles: the photo, else a spinner
    // while it loads, else a download mark that calls `download` with the
    // slot's number. Named prefix + "Photos", "Photo<n>", "Thumb<n>",
    // "Progress<n>", "Download<n>".
    static TapRow *photoRow(const QString &prefix, const std::array<PhotoSlot, 3> &photoSlots,
                            const std::function<void(int slot)> &download, QWidget *parent);

    // The card with the backup icon and its text (prefix + "BackupCard",
    // "Backup"), and the card of the delete action (prefix + "DeleteCard",
    // "Delete").
    static QFrame *backupCard(const QString &prefix, const QString &text, QWidget *parent);
    static QFrame *deleteCard(const QString &prefix, QPushButton **action, QWidget *parent);
};
