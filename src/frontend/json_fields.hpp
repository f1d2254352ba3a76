#pragma once
// Reads the fields of one JSON object of a file the game or the lab reads, naming the field in
// every complaint.
#include <cstddef>
#include <initializer_list>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>

namespace orrery {

using Json = nlohmann::json;

// A file that cannot be used; the message names the field or the problem.
struct FieldError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Parses text, or throws a FieldError that says where it is not JSON.
Json ParseJson(const std::string& text);

// Takes the elements of chosen arrays while a text is parsed, one element at a time, so that a
// long list of small objects never stands whole in memory; such an array stays in the parsed
// value, empty. Paths are named as FieldReader::PathOf names them ("steps[2].bodies").
class ElementTaker {
  public:
    virtual ~ElementTaker() = default;
    // The deepest array that may be taken: 1 for a member of the top object, 2 for a member
    // of one of its members, and so on. Nothing deeper is asked about.
    virtual std::size_t Deepest() const = 0;
    virtual bool Takes(const std::string& path) const = 0;
    // A key at path was read: a value given before under the same key, and all that was taken
    // of it, is replaced.
    virtual void Forget(const std::string& path) = 0;
    // Element index of the array at path, whole; it is dropped once this returns.
    virtual void Take(const std::string& path, std::size_t index, const Json& element) = 0;
};

// Parses text as above, handing the elements of the arrays taker takes to it. Past mostValues
// values held at once (an element being taken counts until it is handed over), the parse
// stops with a FieldError that says so, ending with refusal.
Json ParseJson(const std::string& text, ElementTaker& taker,
               std::size_t mostValues = std::numeric_limits<std::size_t>::max(),
               const std::string& refusal = "");
// The same, reading the text from a stream as it is parsed, so that it is never held whole.
Json ParseJson(std::istream& in, ElementTaker& taker, std::size_t mostValues,
               const std::string& refusal);

class FieldReader {
  public:
    FieldReader(const Json& object, std::string path);

    bool Has(const char* key) const { return object_.contains(key); }
    // Refuses every field not named, so that a misspelt one is not taken for an absent one.
    void Only(std::initializer_list<std::string_view> known,
              std::initializer_list<std::string_view> alsoKnown = {}) const;
    float Float(const char* key, float fallback) const;
    // A number from -limit to limit.
    float Float(const char* key, float fallback, float limit) const;
    // A number from min to max.
    float Float(const char* key, float fallback, float min, float max) const;
    // Whole numbers only, within [min, max].
    long long Integer(const char* key, long long fallback, long long min, long long max) const;
    bool Bool(const char* key, bool fallback) const;
    std::string String(const char* key, const std::string& fallback) const;
    // The array under key (empty when absent); every element must be an object.
    const Json& Objects(const char* key) const;
    // An array of exactly count numbers.
    std::vector<float> Numbers(const char* key, std::size_t count) const;
    std::string PathOf(const std::string& key) const;
    // The value under key as it stands, for a shape the readers above do not cover.
    const Json& At(const char* key) const { return object_.at(key); }

  private:
    const Json& Get(const char* key) const { return object_.at(key); }
    [[noreturn]] void Fail(const char* key, const char* expected) const;

    const Json& object_;
    std::string path_;
};

}  // namespace orrery
