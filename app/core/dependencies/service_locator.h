#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <stdexcept>
#include <typeindex>
#include <unordered_map>

// One registry for the process, keyed by type. A registration only stores a builder: nothing is
// built until the type is first asked for. Single instances are built once and shared until the
// process ends; per-request types are built anew at every request and owned by the requester.
class ServiceLocator {
public:
    enum class Lifetime { Single, PerRequest };

    template<typename T>
    void registerSingle(std::function<std::shared_ptr<T>()> builder)
    {
        add<T>(Lifetime::Single, std::move(builder));
    }

    template<typename T>
    void registerPerRequest(std::function<std::shared_ptr<T>()> builder)
    {
        add<T>(Lifetime::PerRequest, std::move(builder));
    }

    // Registers an object that already exists (the platform's session token store).
    template<typename T>
    void registerInstance(std::shared_ptr<T> instance)
    {
        add<T>(Lifetime::Single, [instance] { return instance; });
    }

    template<typename T>
    std::shared_ptr<T> get()
    {
        Entry &entry = find(typeid(T));
        if (entry.lifetime == Lifetime::PerRequest) {
            return std::static_pointer_cast<T>(entry.builder());
        }
        if (!entry.instance) {
            entry.instance = entry.builder();
        }
        return std::static_pointer_cast<T>(entry.instance);
    }

    template<typename T>
    bool isRegistered() const { return _entries.count(typeid(T)) > 0; }

    // True when a single instance of T has been built already.
    template<typename T>
    bool isBuilt() const
    {
        auto it = _entries.find(typeid(T));
        return it != _entries.end() && it->second.instance != nullptr;
    }

    std::size_t registrationCount() const { return _entries.size(); }

    // Forgets every registration and instance; for tests and for a second start in one process.
    void reset();

private:
    struct Entry {
        Lifetime lifetime;
        std::function<std::shared_ptr<void>()> builder;
        std::shared_ptr<void> instance;
    };

    template<typename T>
    void add(Lifetime lifetime, std::function<std::shared_ptr<T>()> builder)
    {
        _entries[typeid(T)] = Entry{lifetime, [builder = std::move(builder)] { return std::shared_ptr<void>(builder()); }, nullptr};
    }

    Entry &find(std::type_index type);

    std::unordered_map<std::type_index, Entry> _entries;
};

// The process-wide locator.
extern ServiceLocator sl;
