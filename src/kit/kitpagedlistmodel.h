// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QAbstractListModel>

// The model of a long report whose rows stay in its service: the list has
// every row from the start, and a row whose entry is not read yet paints
// empty until the service's index reaches it. The deriving model notes each
// row its view asks for; rowsRead() then repaints only those of the rows just
// read (a notice over a long range makes the view lay out every row).
class KitPagedListModel : public QAbstractListModel
{
public:
    using QAbstractListModel::QAbstractListModel;

    // The index has reached these rows of the list: they paint now.
    void rowsRead(int first, int last);
    // The service brackets each change of its lists with these.
    void beginChange();
    void endChange();

protected:
    // From data(): the view has asked for `row`.
    void noteAsked(int row) const;

private:
    mutable int m_askedFirst = -1;
    mutable int m_askedLast = -1;
};
