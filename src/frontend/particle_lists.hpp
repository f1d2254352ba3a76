#pragma once
// The asteroid and comet lists of a text, read element by element while it is parsed: each
// element becomes its ParticleState at once and its parsed form is dropped, so that a system of
// a million asteroids never stands in memory as a million parsed objects. Each list is checked
// as a list read from the whole parsed value is checked, in the same order and with the same
// messages.
#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "frontend/json_fields.hpp"
#include "frontend/system_file.hpp"

namespace orrery {

class ParticleLists : public ElementTaker {
  public:
    // isList names the paths of the lists, none deeper than deepest. A text whose lists hold
    // more than most particles in all is refused as it is parsed, at the first one too many,
    // with a FieldError naming it and saying refusal.
    ParticleLists(std::function<bool(const std::string&)> isList, std::size_t deepest,
                  std::size_t most, std::string refusal);
    // The top object's "asteroids" and "comets", as a system file holds them, or those of its
    // member named parent; at most two lists' most particles.
    static ParticleLists OfSystem(const std::string& parent);

    std::size_t Deepest() const override { return deepest_; }
    bool Takes(const std::string& path) const override { return isList_(path); }
    void Forget(const std::string& path) override;
    void Take(const std::string& path, std::size_t index, const Json& element) override;

    // The list at path if its elements were taken: the first element that is not an object,
    // then a count past most, then the first element that does not read is refused. Its
    // particles are handed over once.
    std::optional<ParticleBlocks> Claim(const std::string& path, std::size_t most);

  private:
    struct List {
        std::size_t count = 0;
        std::optional<std::size_t> notAnObject;
        std::optional<std::string> fault;
        ParticleBlocks particles;
    };

    std::function<bool(const std::string&)> isList_;
    std::size_t deepest_;
    std::size_t most_;
    std::string refusal_;
    std::size_t held_ = 0;
    std::map<std::string, List> lists_;
};

// The particles under key of f's object: the list lists took, or else the elements left in the
// object. More than most is refused, naming the count.
ParticleBlocks ReadParticles(const FieldReader& f, const char* key, ParticleLists* lists,
                             std::size_t most = std::numeric_limits<std::size_t>::max());

}  // namespace orrery
