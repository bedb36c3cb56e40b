/*
 * Hands out each employer's event Ids so that none repeats, keeping the last one given in a file
 * for each employer. Pasta picks the folder and Abre keeps one employer's file open at a time.
 * Reserva checks the candidate's shape, locks the file, reads the stored Id, and writes back
 * either the candidate or the Id right after the stored one. IdSeguinte and SegundoSeguinte step
 * an Id forward, carrying a full sequence into the next second. Pasta must come before Reserva,
 * since the file's path is built under pasta_.
 */
#include "app/core/ids_evento.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "foundation/util/errors.h"

namespace {

constexpr size_t kTamanhoId = 36;
constexpr size_t kInicioSegundo = 17;  // "ID" + kind + 14 digits
// The five sequence digits sit at positions 31 to 35, right after the 14 digits of the second.
constexpr size_t kInicioSequencia = 31;
constexpr int kEsperaTrava = 10000;

std::string Empregador(const std::string& id) {
  return id.substr(2, kInicioSegundo - 2);
}

int Numero(const std::string& texto, size_t inicio, size_t tamanho) {
  return std::stoi(texto.substr(inicio, tamanho));
}

// "yyyymmddhhnnss" one second later.
std::string SegundoSeguinte(const std::string& carimbo) {
  using namespace std::chrono;
  const year_month_day data{year(Numero(carimbo, 0, 4)), month(Numero(carimbo, 4, 2)),
                            day(Numero(carimbo, 6, 2))};
  // Going through sys_days lets chrono carry an added second over minute, hour, day, month and
  // year ends.
  sys_seconds instante = sys_days(data) + hours(Numero(carimbo, 8, 2)) +
                         minutes(Numero(carimbo, 10, 2)) + seconds(Numero(carimbo, 12, 2)) +
                         seconds(1);
  const year_month_day dia{floor<days>(instante)};
  const hh_mm_ss<seconds> hora{instante - floor<days>(instante)};
  char texto[64];
  std::snprintf(texto, sizeof texto, "%04d%02u%02u%02d%02d%02d", int(dia.year()),
                unsigned(dia.month()), unsigned(dia.day()), int(hora.hours().count()),
                int(hora.minutes().count()), int(hora.seconds().count()));
  return texto;
}

}  // namespace

bool FormaDeIdEvento(const std::string& id) {
  return id.size() == kTamanhoId && id.rfind("ID", 0) == 0 &&
         std::all_of(id.begin() + 2, id.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string IdSeguinte(const std::string& id) {
  const int sequencia = Numero(id, kInicioSequencia, 5);
  std::string segundo = id.substr(kInicioSegundo, kInicioSequencia - kInicioSegundo);
  int proxima = sequencia + 1;
  // Sequence 00041 becomes 00042; only 99999 carries into the next second and restarts at 00000.
  if (proxima > 99999) {
    segundo = SegundoSeguinte(segundo);
    proxima = 0;
  }
  char seq[16];
  std::snprintf(seq, sizeof seq, "%05d", proxima);
  return id.substr(0, kInicioSegundo) + segundo + seq;
}

void TIdsEvento::Pasta(const std::filesystem::path& pasta) {
  if (pasta == pasta_) return;
  arquivo_.Close();
  empregador_.clear();
  pasta_ = pasta;
}

void TIdsEvento::Abre(const std::string& empregador) {
  if (arquivo_.IsOpen() && empregador == empregador_) return;
  arquivo_.Close();
  const std::filesystem::path pasta = pasta_ / "KVESOCIAL_IDS";
  try {
    std::filesystem::create_directories(pasta);
    arquivo_.OpenOrCreate(pasta / (empregador + ".ID"));
  } catch (const std::exception& e) {
    throw EKvError("Os Ids dos eventos do empregador " + empregador +
                   " não podem ser guardados na pasta " + pasta.string() + ": " + e.what());
  }
  empregador_ = empregador;
}

std::string TIdsEvento::Reserva(const std::string& candidato) {
  if (!FormaDeIdEvento(candidato)) return candidato;
  Abre(Empregador(candidato));
  if (!arquivo_.WaitLock(0, 1, true, kEsperaTrava))
    throw EKvError("O arquivo de Ids dos eventos " + arquivo_.Path().string() +
                   " está preso por outro programa.");
  // Releases the lock on every way out of this method, including an exception while reading or
  // writing.
  struct TSolta {
    xbase::TFile& f;
    ~TSolta() { f.Unlock(0, 1); }
  } solta{arquivo_};

  // Only the first 36 bytes are read, which is the stored Id without its newline; a shorter or
  // empty file gives a short text that fails the shape check.
  char lido[kTamanhoId] = {};
  const size_t n = arquivo_.ReadAt(0, lido, sizeof lido);
  const std::string ultimo(lido, n);
  std::string id = candidato;
  // A file that does not hold an Id of this employer (new, or torn by a
  // stop of the machine) leaves the choice to the clock.
  if (FormaDeIdEvento(ultimo) && Empregador(ultimo) == empregador_ && id <= ultimo)
    id = IdSeguinte(ultimo);
  const std::string linha = id + "\n";
  // Every write is the same 37 bytes at offset 0, so no older bytes are left behind.
  arquivo_.WriteAt(0, linha.data(), linha.size());
  return id;
}
