// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QAbstractListModel>

// The model of a long report whose rows stay in its service: the list has
// every row from the start, and a row whose entry is not read yet paints
// empty until the service's index reaches it. The deriving model notes each
// row its view asks for; rowsRead() then repaints only those of the rows just
// read (a notice over a long range makes the view lay out every row). A row
// reads to a screen reader as the texts it shows (KitRowText), as the rows of
// a KitListModel do.
class KitPagedListModel : public QAbstractListModel
{
public:
    using QAbstractListModel::QAbstractListModel;

    QVariant data(const QModelIndex &index, int role) const final;

    // The index has reached these rows of the list: they paint now.
    void rowsRead(int first, int last);
    // The service brackets each change of its lists with these.
    void beginChange();
    void endChange();

protected:
    // Every role but the accessible text's, for a valid index.
    virtual QVariant rowData(const QModelIndex &index, int role) const = 0;
    // The roles of the texts the row shows, in reading order, and the
    // captions of their columns.
    virtual QList<int> shownTextRoles() const { return {Qt::DisplayRole}; }
    virtual QString shownCaption(int role) const
    {
        Q_UNUSED(role);
        return {};
    }
    // From rowData(): the view has asked for `row`.
    void noteAsked(int row) const;

private:
    mutable int m_askedFirst = -1;
    mutable int m_askedLast = -1;
};
