// Palette: the named colours of the manifest; every drawing asks it for colours by name.
#pragma once

#include "Bundle.h"
#include "Canvas.h"

namespace contentgen {

class Palette {
public:
    explicit Palette(const Json& named) : named_(named) {}
    // True for a palette name or a "#rrggbb" literal.
    bool has(const std::string& name) const
    {
        if (!name.empty() && name[0] == '#') return true;
        auto it = named_.find(name);
        return it != named_.end() && it->is_string();
    }
    // A palette name ("ink", "amber", ...) or a "#rrggbb" literal; unknown names are magenta.
    Rgba operator[](const std::string& name) const
    {
        if (!name.empty() && name[0] == '#') return Rgba::hex(name);
        auto it = named_.find(name);
        return it != named_.end() && it->is_string() ? Rgba::hex(it->get<std::string>()) : Rgba{1, 0, 1, 1};
    }

private:
    Json named_;
};

}  // namespace contentgen
