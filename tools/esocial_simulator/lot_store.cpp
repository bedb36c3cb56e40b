/*
 * Serializes a processed Lot into one byte record, appends it with pwrite at the end of an unnamed
 * temporary file, and keeps each protocol's offset and length so Take can pread the record back
 * and rebuild the Lot. Numbers are 8 little-endian bytes, and texts are such a length followed by
 * their bytes. Take reads the fields in exactly the order Put writes them, so both must change
 * together. Records are only appended: a lot taken and put again is written anew, and its old
 * bytes stay in the file.
 */
#include "lot_store.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>

namespace esim {
namespace {

void PutNumber(std::string& out, uint64_t v) {
  // Lowest byte first: 300 becomes 2C 01 followed by six zero bytes.
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

void PutText(std::string& out, const std::string& s) {
  PutNumber(out, s.size());
  out += s;
}

class Reader {
 public:
  explicit Reader(const std::string& data) : data_(data) {}
  uint64_t Number() {
    Need(8);
    uint64_t v = 0;
    for (int i = 0; i < 8; ++i)
      v |= static_cast<uint64_t>(static_cast<unsigned char>(data_[at_ + i])) << (8 * i);
    at_ += 8;
    return v;
  }
  std::string Text() {
    const uint64_t n = Number();
    Need(n);
    std::string s = data_.substr(at_, n);
    at_ += n;
    return s;
  }

 private:
  void Need(uint64_t n) const {
    // A field that would run past the record, as after a wrong length, throws instead of reading
    // out of range.
    if (at_ + n > data_.size()) throw std::runtime_error("answered lot store damaged");
  }
  const std::string& data_;
  size_t at_ = 0;
};

void PutInscription(std::string& out, const Inscription& i) {
  PutNumber(out, static_cast<uint64_t>(i.tp));
  PutText(out, i.nr);
}

Inscription ReadInscription(Reader& r) {
  Inscription i;
  i.tp = static_cast<int>(r.Number());
  i.nr = r.Text();
  return i;
}

}  // namespace

LotStore::LotStore() {
  const char* tmp = std::getenv("TMPDIR");
  const std::string folder = tmp && *tmp ? tmp : "/tmp";
  // O_TMPFILE gives a file with no name, so it is gone once the descriptor closes, even if the
  // process dies.
  fd_ = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd_ < 0) {
    // A file system without unnamed files: a named one, unlinked at once.
    std::string name = folder + "/esocial-simulator-lots-XXXXXX";
    fd_ = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd_ >= 0) ::unlink(name.c_str());
  }
  if (fd_ < 0)
    throw std::runtime_error("cannot make the answered lots' file in " + folder + ": " +
                             std::strerror(errno));
}

LotStore::~LotStore() {
  if (fd_ >= 0) ::close(fd_);
}

void LotStore::Put(const Lot& lot) {
  std::string out;
  PutNumber(out, static_cast<uint64_t>(lot.number));
  PutText(out, lot.protocol);
  PutNumber(out, static_cast<uint64_t>(lot.group));
  PutNumber(out, static_cast<uint64_t>(lot.tp_amb));
  PutInscription(out, lot.employer);
  PutInscription(out, lot.transmitter);
  PutText(out, lot.sender.cnpj);
  PutText(out, lot.sender.cpf);
  PutText(out, lot.sender.subject);
  PutText(out, lot.received_at);
  PutText(out, lot.processed_at);
  PutNumber(out, lot.events.size());
  for (const AcceptedEvent& e : lot.events) {
    // Events must have been through FinishEvent, because a live document is not written here and
    // would be lost.
    if (e.doc) throw std::logic_error("an event not yet finished cannot leave memory");
    PutText(out, e.id);
    // Only the root name is stored; Take restores the kind with FindEventKind, so an empty root
    // comes back as null.
    PutText(out, e.kind ? e.kind->root : "");
    PutText(out, e.layout);
    PutText(out, e.xml);
    PutInscription(out, e.employer);
    PutText(out, e.receipt);
    PutText(out, e.hash);
    PutNumber(out, e.duplicate ? 1 : 0);
  }
  PutNumber(out, lot.fragments.size());
  for (const auto& [key, fragment] : lot.fragments) {
    PutText(out, key);
    PutText(out, fragment);
  }
  for (size_t done = 0; done < out.size();) {
    const ssize_t n = ::pwrite(fd_, out.data() + done, out.size() - done, end_ + done);
    // pwrite can be interrupted or write only part, so the loop resumes at the next offset until
    // every byte is out.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0)
      throw std::runtime_error(std::string("cannot keep an answered lot: ") + std::strerror(errno));
    done += static_cast<size_t>(n);
  }
  // Putting a protocol again points it at the newest record.
  places_[lot.protocol] = {end_, out.size()};
  end_ += static_cast<long long>(out.size());
}

std::optional<Lot> LotStore::Take(const std::string& protocol) {
  auto place = places_.find(protocol);
  if (place == places_.end()) return std::nullopt;
  std::string data(place->second.second, '\0');
  for (size_t done = 0; done < data.size();) {
    const ssize_t n =
        ::pread(fd_, data.data() + done, data.size() - done, place->second.first + done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) throw std::runtime_error("answered lot store damaged");
    done += static_cast<size_t>(n);
  }
  // The place is dropped once read, so Has is false until the lot is put back.
  places_.erase(place);
  Reader r(data);
  Lot lot;
  lot.number = static_cast<int>(r.Number());
  lot.protocol = r.Text();
  lot.group = static_cast<int>(r.Number());
  lot.tp_amb = static_cast<int>(r.Number());
  lot.employer = ReadInscription(r);
  lot.transmitter = ReadInscription(r);
  lot.sender.cnpj = r.Text();
  lot.sender.cpf = r.Text();
  lot.sender.subject = r.Text();
  lot.received_at = r.Text();
  lot.processed_at = r.Text();
  lot.events.resize(r.Number());
  for (AcceptedEvent& e : lot.events) {
    e.id = r.Text();
    e.kind = FindEventKind(r.Text());
    e.layout = r.Text();
    e.xml = r.Text();
    e.employer = ReadInscription(r);
    e.receipt = r.Text();
    e.hash = r.Text();
    e.duplicate = r.Number() != 0;
  }
  for (uint64_t n = r.Number(); n > 0; --n) {
    std::string key = r.Text();
    lot.fragments[key] = r.Text();
  }
  return lot;
}

}  // namespace esim
