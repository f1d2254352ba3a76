#pragma once
// Reads the fields of one JSON object of a script, naming the field in every complaint.
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

namespace orrery::lab {

using Json = nlohmann::json;

// A script the lab cannot run; the message names the field or the problem.
struct ScriptError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Parses text, or throws a ScriptError that says where it is not JSON.
Json ParseScript(const std::string& text);
// The whole of a file, or "-" for standard input.
std::string ReadScriptSource(const std::string& path);

class FieldReader {
  public:
    FieldReader(const Json& object, std::string path);

    bool Has(const char* key) const { return object_.contains(key); }
    float Float(const char* key, float fallback) const;
    // Whole numbers only, within [min, max].
    long long Integer(const char* key, long long fallback, long long min, long long max) const;
    bool Bool(const char* key, bool fallback) const;
    std::string String(const char* key, const std::string& fallback) const;
    // The array under key (empty when absent); every element must be an object.
    const Json& Objects(const char* key) const;
    // An array of exactly count numbers.
    std::vector<float> Numbers(const char* key, std::size_t count) const;
    std::string PathOf(const std::string& key) const;

  private:
    const Json& Get(const char* key) const { return object_.at(key); }
    [[noreturn]] void Fail(const char* key, const char* expected) const;

    const Json& object_;
    std::string path_;
};

}  // namespace orrery::lab
