#include "tests/support/simulator_harness.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <vector>

#include "tests/support/schemas.h"

// The parent's environment, copied into the child's envp without any capture setting.
extern char** environ;

namespace kvtest {

namespace {

std::string Quote(const std::filesystem::path& path) {
  return "'" + path.string() + "'";
}

// Truncates the file; a failed open or write throws with the path.
void WriteFile(const std::filesystem::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

// libcurl write callback: appends size*count bytes to the std::string given as WRITEDATA and
// returns that same count, which libcurl requires in order to continue the transfer.
size_t Collect(char* data, size_t size, size_t count, void* target) {
  static_cast<std::string*>(target)->append(data, size * count);
  return size * count;
}

}  // namespace

// Always merges stderr, and throws when popen fails or when the exit status is nonzero, including
// death by a signal.
std::string RunCommand(const std::string& command) {
  std::string output;
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe) throw std::runtime_error("cannot run " + command);
  std::array<char, 4096> buffer;
  while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) output.append(buffer.data(), n);
  int status = pclose(pipe);
  if (status != 0) throw std::runtime_error("command failed: " + command + "\n" + output);
  return output;
}

SimulatorPki::SimulatorPki(std::filesystem::path folder) : folder_(std::move(folder)) {
  MakeCa("ca", "KVeSocial Test CA");
  ca_cert_ = folder_ / "ca.pem";
  ca_key_ = folder_ / "ca.key";
  server_cert_ = folder_ / "server.pem";
  server_key_ = folder_ / "server.key";
  WriteFile(folder_ / "server.ext",
            "subjectAltName=IP:127.0.0.1\nbasicConstraints=CA:FALSE\n"
            "keyUsage=critical,digitalSignature,keyEncipherment\nextendedKeyUsage=serverAuth\n");
  RunCommand("openssl req -newkey rsa:2048 -nodes -keyout " + Quote(server_key_) + " -out " +
             Quote(folder_ / "server.csr") + " -subj '/CN=127.0.0.1'");
  // The server always gets serial 2; client serials count from 101 in IssueClient.
  RunCommand("openssl x509 -req -in " + Quote(folder_ / "server.csr") + " -CA " + Quote(ca_cert_) +
             " -CAkey " + Quote(ca_key_) + " -set_serial 2 -days 2 -out " + Quote(server_cert_) +
             " -extfile " + Quote(folder_ / "server.ext"));
}

void SimulatorPki::MakeCa(const std::string& name, const std::string& cn) {
  // A self-signed CA valid for 2 days; cn is pasted inside the single-quoted -subj value.
  RunCommand("openssl req -x509 -newkey rsa:2048 -nodes -days 2 -keyout " +
             Quote(folder_ / (name + ".key")) + " -out " + Quote(folder_ / (name + ".pem")) +
             " -subj '/CN=" + cn + "' -addext 'basicConstraints=critical,CA:TRUE'" +
             " -addext 'keyUsage=critical,keyCertSign,cRLSign'");
}

SimulatorPki::Client SimulatorPki::IssueClient(const std::string& name,
                                               const std::string& common_name,
                                               const std::string& other_name, bool foreign_ca) {
  // The foreign CA is made on first use only and then reused for later foreign clients of this
  // object.
  if (foreign_ca && !foreign_made_) {
    MakeCa("foreign-ca", "Untrusted Test CA");
    foreign_made_ = true;
  }
  std::string ca = foreign_ca ? "foreign-ca" : "ca";
  Client client{folder_ / (name + ".pem"), folder_ / (name + ".key")};
  std::string ext =
      "basicConstraints=CA:FALSE\n"
      "keyUsage=critical,digitalSignature,nonRepudiation,keyEncipherment\n"
      "extendedKeyUsage=clientAuth,emailProtection\n";
  // Without other_name, the client certificate has no subjectAltName extension at all.
  if (!other_name.empty()) ext += "subjectAltName=otherName:" + other_name + "\n";
  WriteFile(folder_ / (name + ".ext"), ext);
  RunCommand("openssl req -newkey rsa:2048 -nodes -keyout " + Quote(client.key) + " -out " +
             Quote(folder_ / (name + ".csr")) + " -subj '/CN=" + common_name + "'");
  // Function-static, so serials keep rising across every SimulatorPki in the process: the first
  // client gets 101, the next 102.
  static int serial = 100;
  RunCommand("openssl x509 -req -in " + Quote(folder_ / (name + ".csr")) + " -CA " +
             Quote(folder_ / (ca + ".pem")) + " -CAkey " + Quote(folder_ / (ca + ".key")) +
             " -set_serial " + std::to_string(++serial) + " -days 2 -out " + Quote(client.cert) +
             " -extfile " + Quote(folder_ / (name + ".ext")));
  return client;
}

const SimulatorPki::Client& SimulatorPki::Company() {
  // Issued on the first call and kept; an empty cert path means not yet issued.
  if (company_.cert.empty())
    company_ = IssueClient("company", "EMPRESA TESTE LTDA", "2.16.76.1.3.3;UTF8:12345678000195");
  return company_;
}

std::filesystem::path SimulatorProcess::Executable() {
  return KV_ESOCIAL_SIMULATOR;
}

SimulatorProcess::SimulatorProcess(const SimulatorPki& pki, const Options& options)
    : SimulatorProcess(ServerFiles{pki.server_cert(), pki.server_key(), pki.ca()}, options) {}

SimulatorProcess::SimulatorProcess(const ServerFiles& files, const Options& options) {
  // --port 0 lets the simulator choose a free port, which it reports on its first stdout line.
  std::vector<std::string> args = {Executable().string(),
                                   "--cert",
                                   files.cert.string(),
                                   "--key",
                                   files.key.string(),
                                   "--ca",
                                   files.ca.string(),
                                   "--schemas",
                                   SchemasDir().string(),
                                   "--port",
                                   "0"};
  if (!options.script.empty()) {
    args.push_back("--script");
    args.push_back(options.script.string());
  }
  std::vector<std::string> env;
  // An inherited ESOCIAL_SIMULATOR_CAPTURE= entry (26 characters including '=') is dropped, so
  // only options.capture decides capturing.
  for (char** e = environ; *e; ++e)
    if (std::strncmp(*e, "ESOCIAL_SIMULATOR_CAPTURE=", 26) != 0) env.emplace_back(*e);
  if (!options.capture.empty())
    env.push_back("ESOCIAL_SIMULATOR_CAPTURE=" + options.capture.string());

  // argv and envp point into args and env, which must stay alive and unchanged until execve.
  std::vector<char*> argv, envp;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);

  int out[2];
  // With O_CLOEXEC, the original pipe ends close at exec. The read end then sees EOF once the
  // simulator's dup2'd stdout closes.
  if (pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  // Recorded before fork, so the child can detect a parent that died before PR_SET_PDEATHSIG took
  // effect.
  pid_t parent = getpid();
  pid_ = fork();
  if (pid_ < 0) {
    close(out[0]);
    close(out[1]);
    throw std::runtime_error("cannot start " + args[0]);
  }
  if (pid_ == 0) {
    // Child: only async-signal-safe calls until exec. The simulator ends with
    // the test even when the test crashes.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    // If the parent is already gone, getppid differs and the death signal would never arrive, so
    // the child quits.
    if (getppid() != parent) _exit(127);
    // Only stdout goes to the pipe; stderr stays shared with the test process.
    dup2(out[1], STDOUT_FILENO);
    execve(argv[0], argv.data(), envp.data());
    // Reached only when execve fails. Exit 127 with no output makes the parent's startup check
    // throw.
    _exit(127);
  }
  // Closing the parent's copy of the write end is what lets read return 0 once the child exits.
  close(out[1]);

  // The first line on standard output names the port.
  std::string line;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  // Polls in 200 ms steps until a newline arrives, the pipe hits EOF or an error, or 20 s pass; a
  // stalled start then fails the check below with whatever was read.
  while (line.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
    pollfd p{out[0], POLLIN, 0};
    if (poll(&p, 1, 200) <= 0) continue;
    char buffer[256];
    ssize_t n = read(out[0], buffer, sizeof buffer);
    if (n <= 0) break;
    line.append(buffer, static_cast<size_t>(n));
  }
  close(out[0]);
  auto colon = line.rfind(':');
  if (line.rfind("listening on https://127.0.0.1:", 0) != 0 || colon == std::string::npos) {
    // The failed child is killed and reaped, so it neither keeps running nor lingers as a zombie.
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
    throw std::runtime_error("esocial-simulator did not start; its output: " + line);
  }
  port_ = std::stoi(line.substr(colon + 1));
}

SimulatorProcess::~SimulatorProcess() {
  // No child to stop.
  if (pid_ <= 0) return;
  // SIGTERM followed by a blocking waitpid: the destructor returns only after the simulator has
  // exited.
  kill(pid_, SIGTERM);
  waitpid(pid_, nullptr, 0);
}

std::string SimulatorProcess::Url(const std::string& path) const {
  return "https://127.0.0.1:" + std::to_string(port_) + path;
}

std::string SimulatorProcess::SendUrl() const {
  return Url("/servicos/empregador/enviarloteeventos/WsEnviarLoteEventos.svc");
}

std::string SimulatorProcess::QueryUrl() const {
  return Url("/servicos/empregador/consultarloteeventos/WsConsultarLoteEventos.svc");
}

HttpsResult PostHttps(const std::string& url, const std::string& body,
                      const std::string& soap_action, const std::filesystem::path& ca,
                      const SimulatorPki::Client* client, const std::string& content_type,
                      const std::vector<std::string>& extra_headers) {
  HttpsResult result;
  CURL* curl = curl_easy_init();
  if (!curl) throw std::runtime_error("curl_easy_init failed");
  curl_slist* headers = nullptr;
  // curl_slist_append copies each string, so the temporary std::string may be destroyed right
  // away.
  headers = curl_slist_append(headers, ("Content-Type: " + content_type).c_str());
  if (!soap_action.empty())
    headers = curl_slist_append(headers, ("SOAPAction: \"" + soap_action + "\"").c_str());
  for (const auto& header : extra_headers) headers = curl_slist_append(headers, header.c_str());
  char error[CURL_ERROR_SIZE] = "";
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  // POSTFIELDS keeps a pointer rather than a copy, so body must outlive curl_easy_perform. The
  // explicit size lets the body contain NUL bytes.
  curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.data());
  curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  // The peer is verified against ca alone; host level 2 requires the certificate to name the URL's
  // host.
  curl_easy_setopt(curl, CURLOPT_CAINFO, ca.c_str());
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  if (client) {
    curl_easy_setopt(curl, CURLOPT_SSLCERT, client->cert.c_str());
    curl_easy_setopt(curl, CURLOPT_SSLKEY, client->key.c_str());
  }
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Collect);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &result.body);
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
  // A 30 s cap on the whole transfer, so a stalled simulator fails the request instead of hanging
  // the test.
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, 30L);
  CURLcode code = curl_easy_perform(curl);
  // On a transport failure, status stays 0. An HTTP error status such as 500 still counts as
  // CURLE_OK, with error left empty.
  if (code == CURLE_OK)
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.status);
  else
    result.error = error[0] ? error : curl_easy_strerror(code);
  // The header list must outlive the transfer, so it is freed only after perform.
  curl_slist_free_all(headers);
  curl_easy_cleanup(curl);
  return result;
}

}  // namespace kvtest
