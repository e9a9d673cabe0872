// The contents of a type library as its description declares them.
#pragma once

#include "platform/com/Guid.h"

#include <string>
#include <vector>

namespace gyro::automation {

enum class TypeKind { Record, Interface, Coclass };

struct ParamDesc {
    bool bIn = false;
    bool bOut = false;
    bool bRetval = false;
    std::string type; // "unsigned long*": words joined by one space, stars attached
    std::string name;
};

struct MethodDesc {
    std::string name;
    std::vector<ParamDesc> params;
};

struct FieldDesc {
    std::string type;
    std::string name;
};

struct ImplementedDesc {
    std::string name;
    bool bDefault = false;
};

struct TypeDesc {
    TypeKind kind = TypeKind::Record;
    std::string name;
    GUID guid;
    std::string helpString;
    std::string base;                        // interfaces
    std::vector<MethodDesc> methods;         // interfaces, in slot order after the base's
    std::vector<FieldDesc> fields;           // records
    std::vector<ImplementedDesc> interfaces; // coclasses
};

struct LibraryDesc {
    std::string name;
    GUID guid;
    WORD wMajorVerNum = 0;
    WORD wMinorVerNum = 0;
    std::string helpString;
    std::vector<TypeDesc> types;

    const TypeDesc* Find(std::string_view name) const {
        for (const TypeDesc& t : types)
            if (t.name == name)
                return &t;
        return nullptr;
    }
};

} // namespace gyro::automation
