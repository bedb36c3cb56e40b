#pragma once
// One HTTP/1.1 exchange as the simulator sees it.

#include <string>
#include <utility>
#include <vector>

namespace esim {

struct HttpRequest {
  std::string method;
  std::string target;  // path with any query string
  std::string version;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;

  // Value of a header (name compared without letter case); empty when absent.
  std::string Header(const std::string& name) const;
  std::string Path() const;  // target without the query string
};

struct HttpResponse {
  int status = 200;
  std::string content_type = "text/xml; charset=utf-8";
  std::string body;
  bool close_without_answer = false;  // drop the connection instead of answering
  bool cut_in_half = false;           // send the head and half the body, then drop it

  static HttpResponse Text(int status, const std::string& text);
  static HttpResponse Xml(int status, const std::string& xml);
};

const char* ReasonPhrase(int status);

}  // namespace esim
