// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QObject>
#include <QPointer>

#include <functional>
#include <typeindex>
#include <unordered_map>

// The application-wide services the root provides. The root registers one
// factory per service type; a screen asks for the type and gets the one
// instance, made on first request and released with the root.
class ProviderTree
{
public:
    ProviderTree() = delete;

    // `owner` (the root) parents every instance made from the factories.
    static void setOwner(QObject *owner);

    template<class T>
    static void provide(std::function<T *()> factory)
    {
        add(std::type_index(typeid(T)), [factory] { return static_cast<QObject *>(factory()); });
    }

    // nullptr when nothing provides T (a screen built outside the root).
    template<class T>
    static T *of()
    {
        return static_cast<T *>(lookUp(std::type_index(typeid(T))));
    }

    // True once the instance of that type has been made.
    static bool isCreated(const std::type_index &type);
    // Forgets every factory and instance (the root is going away, or a test ends).
    static void clear();

private:
    struct Entry
    {
        std::function<QObject *()> factory;
        QPointer<QObject> instance;
    };
    static void add(std::type_index type, std::function<QObject *()> factory);
    static QObject *lookUp(std::type_index type);

    static inline std::unordered_map<std::type_index, Entry> s_entries;
    static inline QPointer<QObject> s_owner;
};
