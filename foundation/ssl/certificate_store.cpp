/*
 * Treats a folder of certificate and key files as a certificate store. PastaDoStore maps a
 * location and store name to a folder. Certificados checks the folder's owner and permissions,
 * then reads each PEM, DER or PKCS#12 file in name order and builds one entry per file with its
 * chain. It then pairs entries that lack a key with a matching key from any file. Files holding a
 * private key must not be open to group or others. MesmoNumeroSerie compares serial numbers
 * loosely.
 */
#include "foundation/ssl/certificate_store.h"

#include <openssl/err.h>
#include <openssl/pem.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include "foundation/util/errors.h"
#include "foundation/util/file_utils.h"
#include "foundation/util/secure_wipe.h"
#include "foundation/util/text_utils.h"

namespace fs = std::filesystem;

namespace {

using openssl::BioPtr;

std::string Quoted(const fs::path& path) {
  return "\"" + path.string() + "\"";
}

// Group or others may read or write it.
bool AbertoAOutros(mode_t mode) {
  // Execute bits are ignored. So 0700 and 0600 pass, while 0640 fails.
  return (mode & (S_IRGRP | S_IWGRP | S_IROTH | S_IWOTH)) != 0;
}

void VerificarArquivoComChave(const fs::path& path) {
  struct stat st {};
  // A file that cannot be stat'ed is left unchecked.
  if (stat(path.c_str(), &st) != 0) return;
  if (AbertoAOutros(st.st_mode))
    throw EVrexDFeException("O arquivo " + Quoted(path) +
                            " guarda uma chave privada e pode ser lido ou alterado por outros "
                            "usuários. Corrija com: chmod 600 " +
                            Quoted(path));
}

// PEM password callback. It copies the password without a terminator and returns its length. It
// returns -1, failing that key, when no password is set or the password exceeds the buffer.
int SenhaPEM(char* buffer, int size, int, void* user) {
  const auto* senha = static_cast<const std::string*>(user);
  if (!senha || senha->empty() || static_cast<int>(senha->size()) > size) return -1;
  std::copy(senha->begin(), senha->end(), buffer);
  return static_cast<int>(senha->size());
}

struct Arquivo {
  fs::path path;
  std::vector<openssl::X509Ptr> certs;  // entry first, then its chain
  std::vector<openssl::PKeyPtr> keys;
  openssl::Certificado pfx;  // from a PKCS#12 file
};

// Two passes over separate BIOs, because each loop reads blocks of its own kind until the data
// runs out, consuming its BIO.
void LerPEM(const std::string& bytes, const std::string& senha, Arquivo& arquivo) {
  {
    BioPtr bio(BIO_new_mem_buf(bytes.data(), static_cast<int>(bytes.size())));
    while (X509* cert = PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr))
      arquivo.certs.emplace_back(cert);
  }
  {
    BioPtr bio(BIO_new_mem_buf(bytes.data(), static_cast<int>(bytes.size())));
    while (EVP_PKEY* key = PEM_read_bio_PrivateKey(bio.get(), nullptr, SenhaPEM,
                                                   const_cast<std::string*>(&senha)))
      arquivo.keys.emplace_back(key);
  }
  // Each read loop ends on a failure that leaves an error on OpenSSL's queue. Clearing it keeps
  // that error out of later calls.
  ERR_clear_error();
}

bool Extensao(const fs::path& path, std::initializer_list<const char*> list) {
  std::string ext = LowerCaseAscii(path.extension().string());
  return std::any_of(list.begin(), list.end(), [&](const char* e) { return ext == e; });
}

}  // namespace

// LocalMachine maps to a fixed system folder. The user location uses XDG_DATA_HOME, else
// ~/.local/share, else the working directory. An empty name means "My". For example, store "Root"
// with HOME=/home/u and no XDG_DATA_HOME gives /home/u/.local/share/kvesocial/certificados/Root.
fs::path TCertificateStore::PastaDoStore(TSSLStoreLocation location, const std::string& storeName) {
  std::string name = storeName.empty() ? "My" : storeName;
  if (location == slLocalMachine) return fs::path("/etc/kvesocial/certificados") / name;
  fs::path base;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
    base = xdg;
  else if (const char* home = std::getenv("HOME"); home && *home)
    base = fs::path(home) / ".local" / "share";
  else
    base = fs::current_path();
  return base / "kvesocial" / "certificados" / name;
}

TCertificateStore::TCertificateStore(fs::path pasta, std::string senha)
    : FPasta(std::move(pasta)), FSenha(std::move(senha)) {}

TCertificateStore::~TCertificateStore() = default;

void TCertificateStore::VerificarPasta() const {
  struct stat st {};
  if (stat(FPasta.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
    throw EVrexDFeException("Pasta de certificados não encontrada: " + Quoted(FPasta));
  // Under /etc a folder owned by root is accepted as well as one owned by the effective user.
  bool machine = FPasta.string().starts_with("/etc/");
  if (st.st_uid != geteuid() && !(machine && st.st_uid == 0))
    throw EVrexDFeException("A pasta de certificados " + Quoted(FPasta) +
                            " pertence a outro usuário.");
  if (AbertoAOutros(st.st_mode))
    throw EVrexDFeException("A pasta de certificados " + Quoted(FPasta) +
                            " pode ser lida ou alterada por outros usuários. Corrija com: "
                            "chmod 700 " +
                            Quoted(FPasta));
}

std::vector<openssl::Certificado> TCertificateStore::Certificados() const {
  VerificarPasta();
  openssl::GarantirProvedores();

  std::vector<fs::path> paths;
  for (const auto& entry : fs::directory_iterator(FPasta)) {
    std::string name = entry.path().filename().string();
    // Hidden files, subfolders and other extensions are skipped; extension matching ignores case.
    if (name.empty() || name[0] == '.' || !entry.is_regular_file()) continue;
    if (Extensao(entry.path(), {".pem", ".crt", ".cer", ".der", ".key", ".pfx", ".p12"}))
      paths.push_back(entry.path());
  }
  // Sorting makes the result follow file names. That decides which of two certificates with the
  // same serial CarregarDoStore takes.
  std::sort(paths.begin(), paths.end());

  std::vector<Arquivo> arquivos;
  for (const auto& path : paths) {
    Arquivo arquivo;
    arquivo.path = path;
    TSecret secret;
    ReadFileBytes(path, secret.Buffer());
    const std::string& bytes = secret.Value();
    if (Extensao(path, {".pfx", ".p12"})) {
      std::string erro;
      // A PFX is tried with an empty password first, then with the store password when one is set.
      if (openssl::LerPFX(bytes, "", arquivo.pfx, erro) != openssl::ResultadoPFX::Ok &&
          !FSenha.Empty())
        openssl::LerPFX(bytes, FSenha.Value(), arquivo.pfx, erro);
      if (arquivo.pfx.key) VerificarArquivoComChave(path);
    } else if (bytes.find("-----BEGIN") != std::string::npos) {
      LerPEM(bytes, FSenha.Value(), arquivo);
      if (!arquivo.keys.empty()) VerificarArquivoComChave(path);
    } else if (auto cert = openssl::LerDER(bytes)) {
      arquivo.certs.push_back(std::move(cert));
    }
    arquivos.push_back(std::move(arquivo));
  }

  std::vector<openssl::Certificado> result;
  for (auto& arquivo : arquivos) {
    // A PKCS#12 file gives its own entry with key and chain. A file without certificates gives no
    // entry, but its keys can still be matched below.
    if (arquivo.pfx.cert) {
      result.push_back(std::move(arquivo.pfx));
      continue;
    }
    if (arquivo.certs.empty()) continue;
    // The entry is the certificate of the file's own key (exports may put the authorities
    // first), else the first one; the others are its chain.
    size_t principal = 0;
    // For example, a PEM holding a root, an intermediate, the leaf and the leaf's key: the leaf
    // (index 2) becomes the entry, and the root and intermediate form its chain.
    for (size_t i = 0; i < arquivo.certs.size() && !arquivo.keys.empty(); ++i)
      if (X509_check_private_key(arquivo.certs[i].get(), arquivo.keys.front().get()) == 1) {
        principal = i;
        break;
      }
    openssl::Certificado entrada;
    entrada.cert = std::move(arquivo.certs[principal]);
    if (arquivo.certs.size() > 1) {
      entrada.chain.reset(sk_X509_new_null());
      for (size_t i = 0; i < arquivo.certs.size(); ++i)
        if (i != principal) sk_X509_push(entrada.chain.get(), arquivo.certs[i].release());
    }
    result.push_back(std::move(entrada));
  }
  // Keys in any file of the folder belong to the certificate they match.
  for (auto& entrada : result) {
    if (entrada.key) continue;
    for (auto& arquivo : arquivos) {
      for (auto& key : arquivo.keys) {
        // The key is shared by raising its reference count, so the file's vector and the entry
        // each drop their own reference.
        if (key && X509_check_private_key(entrada.cert.get(), key.get()) == 1) {
          EVP_PKEY_up_ref(key.get());
          entrada.key.reset(key.get());
          break;
        }
      }
      if (entrada.key) break;
    }
  }
  // Failed X509_check_private_key matches leave errors on OpenSSL's queue; they are cleared before
  // returning.
  ERR_clear_error();
  return result;
}

// Both serials are trimmed, stripped of blanks and upper-cased. An even-length value starting with
// "00" loses that pair, so "00A1B2" and "a1 b2" match. An empty serial never matches.
bool TCertificateStore::MesmoNumeroSerie(const std::string& a, const std::string& b) {
  auto normal = [](const std::string& s) {
    std::string n = UpperCaseAscii(RemoveBlanks(TrimText(s)));
    if (n.size() > 2 && n.size() % 2 == 0 && n.compare(0, 2, "00") == 0) n.erase(0, 2);
    return n;
  };
  std::string na = normal(a);
  return !na.empty() && na == normal(b);
}
