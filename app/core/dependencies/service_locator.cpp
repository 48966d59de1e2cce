#include "core/dependencies/service_locator.h"

ServiceLocator sl;

void ServiceLocator::reset()
{
    // Moved out first so that destructors asking the locator for something find it empty.
    auto entries = std::move(_entries);
    _entries.clear();
    entries.clear();
}

ServiceLocator::Entry &ServiceLocator::find(std::type_index type)
{
    auto it = _entries.find(type);
    if (it == _entries.end()) {
        throw std::logic_error(std::string("Type not registered in the service locator: ") + type.name());
    }
    return it->second;
}
