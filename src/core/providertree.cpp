// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "providertree.h"

// Keeps one factory and at most one live instance per service type. add() only registers; lookUp()
// runs the factory on the first request and hands out the same object while it lives.
void ProviderTree::setOwner(QObject *owner)
{
    s_owner = owner;
}

void ProviderTree::add(std::type_index type, std::function<QObject *()> factory)
{
    s_entries[type] = Entry{std::move(factory), {}};
}

QObject *ProviderTree::lookUp(std::type_index type)
{
    auto it = s_entries.find(type);
    if (it == s_entries.end())
        return nullptr;
    Entry &entry = it->second;
    // The pointer turns null when the object is destroyed elsewhere, for example with its parent,
    // and the next request then makes a new one.
    if (!entry.instance) {
        QObject *made = entry.factory();
        if (s_owner && !made->parent())
            made->setParent(s_owner);
        entry.instance = made;
    }
    return entry.instance;
}

bool ProviderTree::isCreated(const std::type_index &type)
{
    const auto it = s_entries.find(type);
    return it != s_entries.end() && it->second.instance;
}

void ProviderTree::clear()
{
    // Instances the owner does not parent (none today) go with their factories.
    for (auto &[type, entry] : s_entries)
        if (entry.instance && !entry.instance->parent())
            delete entry.instance.data();
    s_entries.clear();
    s_owner = nullptr;
}
