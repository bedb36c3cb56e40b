/*
 * Gives the request and response structs their helpers: a header lookup that ignores letter case
 * and returns the first matching header, the path without its query string, factories for text and
 * XML responses, and reason phrases for a fixed set of status codes.
 */
#include "http_types.h"

#include <strings.h>

namespace esim {

std::string HttpRequest::Header(const std::string& name) const {
  for (const auto& [key, value] : headers)
    if (strcasecmp(key.c_str(), name.c_str()) == 0) return value;
  return "";
}

std::string HttpRequest::Path() const {
  // With no '?', find returns npos and substr keeps the whole target.
  return target.substr(0, target.find('?'));
}

HttpResponse HttpResponse::Text(int status, const std::string& text) {
  HttpResponse response;
  response.status = status;
  response.content_type = "text/plain; charset=utf-8";
  response.body = text;
  return response;
}

HttpResponse HttpResponse::Xml(int status, const std::string& xml) {
  HttpResponse response;
  // content_type keeps its XML default.
  response.status = status;
  response.body = xml;
  return response;
}

const char* ReasonPhrase(int status) {
  switch (status) {
    case 100:
      return "Continue";
    case 200:
      return "OK";
    case 400:
      return "Bad Request";
    case 403:
      return "Forbidden";
    case 404:
      return "Not Found";
    case 405:
      return "Method Not Allowed";
    case 408:
      return "Request Timeout";
    case 411:
      return "Length Required";
    case 413:
      return "Payload Too Large";
    case 415:
      return "Unsupported Media Type";
    case 431:
      return "Request Header Fields Too Large";
    case 500:
      return "Internal Server Error";
    case 501:
      return "Not Implemented";
    case 502:
      return "Bad Gateway";
    case 503:
      return "Service Unavailable";
    case 504:
      return "Gateway Timeout";
    default:
      // Any status not listed still gets a non-empty phrase.
      return "Status";
  }
}

}  // namespace esim
