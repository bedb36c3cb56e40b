#pragma once
// The answer script: a small text file, re-read on every request, that tells
// the simulator how to answer particular lots and protocols. Format in README.md.

#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace esim {

class ScriptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class AnswerKind {
  kAccept,       // send: check the lot; 201, or 202 with a warning
  kCut,          // send: as kAccept, the lot taken, but the answer cut in half
  kProcessing,   // query: 101
  kFinal,        // query: the processing result
  kReject,       // send or query: this status code, without checking
  kEmpty,        // HTTP 200 with an empty body
  kGarbage,      // HTTP 200 with a body that is not XML
  kEmptyResult,  // a SOAP answer whose result element is empty
  kHttp,         // this HTTP status with a SOAP fault (500) or a short text
  kClose,        // close the connection without answering
};

struct Answer {
  AnswerKind kind = AnswerKind::kAccept;
  int code = 0;  // kAccept: 201/202; kReject: status; kHttp: HTTP status; kProcessing: seconds
  std::optional<int> occurrence_code;
  std::optional<std::string> text;
};

// Result of one event in the final answer.
struct EventOutcome {
  int code = 201;
  std::optional<int> occurrence_code;
  std::optional<std::string> text;
};

enum class ResultForm { kXml, kEscaped, kPrefixed };

// What one section says; unset fields fall back to the section before it.
struct ScriptRules {
  std::optional<Answer> send;
  std::vector<Answer> query;                   // empty: not set
  std::map<std::string, EventOutcome> events;  // key: 1-based position ("3") or event Id
  std::optional<ResultForm> form;

  void Merge(const ScriptRules& over);
};

class Script {
 public:
  // Throws ScriptError("name:line: reason").
  static Script Parse(const std::string& text, const std::string& name);
  // An absent file is an empty script; unreadable or bad content throws ScriptError.
  static Script Load(const std::filesystem::path& path);

  // Rules for the lot received as send request number lot (0: none) and for a
  // protocol (empty: not yet known): [default], then [lot N], then [protocol P].
  ScriptRules For(int lot, const std::string& protocol) const;

 private:
  ScriptRules defaults_;
  std::map<int, ScriptRules> lots_;
  std::map<std::string, ScriptRules> protocols_;
};

}  // namespace esim
