#include "frontend/particle_lists.hpp"

#include <utility>

namespace orrery {

namespace {

std::string ElementPath(const std::string& list, std::size_t index) {
    return list + "[" + std::to_string(index) + "]";
}

bool Within(const std::string& path, const std::string& outer) {
    if (path.compare(0, outer.size(), outer) != 0) return false;
    return path.size() == outer.size() || path[outer.size()] == '[' || path[outer.size()] == '.';
}

[[noreturn]] void TooMany(const std::string& path, std::size_t most, std::size_t count) {
    throw FieldError(path + ": at most " + std::to_string(most) + " bodies, not " +
                     std::to_string(count));
}

}  // namespace

ParticleLists::ParticleLists(std::function<bool(const std::string&)> isList, std::size_t deepest,
                             std::size_t most, std::string refusal)
    : isList_(std::move(isList)), deepest_(deepest), most_(most), refusal_(std::move(refusal)) {}

ParticleLists ParticleLists::OfSystem(const std::string& parent) {
    constexpr std::size_t most = SystemLimits::kParticles + SystemLimits::kComets;
    std::string prefix = parent.empty() ? "" : parent + ".";
    auto isList = [asteroids = prefix + "asteroids", comets = prefix + "comets"](
                      const std::string& path) { return path == asteroids || path == comets; };
    return ParticleLists(
        isList, parent.empty() ? 1 : 2, most,
        "more than " + std::to_string(most) + " bodies, more than any system holds");
}

void ParticleLists::Forget(const std::string& path) {
    for (auto it = lists_.lower_bound(path); it != lists_.end() && it->first.starts_with(path);) {
        if (!Within(it->first, path)) {
            ++it;
            continue;
        }
        held_ -= it->second.particles.size();
        it = lists_.erase(it);
    }
}

void ParticleLists::Take(const std::string& path, std::size_t index, const Json& element) {
    List& list = lists_[path];
    list.count = index + 1;
    if (!element.is_object()) {
        if (!list.notAnObject) list.notAnObject = index;
        return;
    }
    // Past the first fault nothing more is read of the list but whether it holds objects.
    if (list.notAnObject || list.fault) return;
    if (held_ == most_) throw FieldError(ElementPath(path, index) + ": " + refusal_);
    try {
        list.particles.push_back(ReadParticleState(FieldReader(element, ElementPath(path, index))));
        held_ += 1;
    } catch (const FieldError& error) {
        list.fault = error.what();
    }
}

std::optional<ParticleBlocks> ParticleLists::Claim(const std::string& path, std::size_t most) {
    auto it = lists_.find(path);
    if (it == lists_.end()) return std::nullopt;
    List& list = it->second;
    if (list.notAnObject)
        throw FieldError(ElementPath(path, *list.notAnObject) + ": expected an object");
    if (list.count > most) TooMany(path, most, list.count);
    if (list.fault) throw FieldError(*list.fault);
    held_ -= list.particles.size();
    ParticleBlocks particles = std::move(list.particles);
    lists_.erase(it);
    return particles;
}

ParticleBlocks ReadParticles(const FieldReader& f, const char* key, ParticleLists* lists,
                             std::size_t most) {
    const Json& elements = f.Objects(key);
    std::string path = f.PathOf(key);
    if (lists) {
        if (std::optional<ParticleBlocks> taken = lists->Claim(path, most)) {
            return std::move(*taken);
        }
    }
    if (elements.size() > most) TooMany(path, most, elements.size());
    ParticleBlocks particles;
    for (std::size_t i = 0; i < elements.size(); ++i)
        particles.push_back(ReadParticleState(FieldReader(elements[i], ElementPath(path, i))));
    return particles;
}

}  // namespace orrery
