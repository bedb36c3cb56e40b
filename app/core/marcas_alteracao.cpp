#include "app/core/marcas_alteracao.h"

#include <algorithm>
#include <exception>

#include "app/core/atalhos_registro.h"
#include "app/core/dm_esocial.h"
#include "app/core/registro_lote.h"
#include "foundation/util/text_utils.h"
#include "platform/xbase/write_unit.h"

namespace {

constexpr const char* kLimpa = "N";

// A mark that asks for a change: set, and not "N".
bool Ligada(const std::string& valor) {
  const std::string_view v = TrimView(valor);
  return !v.empty() && v != kLimpa;
}

// The employee's row in the table the receipts are written back with (the
// answer's write unit keeps one row image per table object, and two objects'
// images of one row would undo each other's edit); false when there is none.
bool NoFuncionario(TDMeSocial& dm, const std::string& codigo) {
  xbase::TTable& f = dm.adst_FUNCIONARIOS();
  return !TrimView(codigo).empty() &&
         f.Locate({"CODIGO_FUN"}, {xbase::TValue(std::string(TrimView(codigo)))});
}

std::string Valor(xbase::TTable& f, const char* coluna) {
  return f.HasField(coluna) ? f.FieldByName(coluna).AsString() : std::string();
}

// Writes the marks of the current employee row that `valores` names (a
// value for each mark to write, "" to leave it).
void Escreve(xbase::TTable& f, const TMarcasDoEvento& valores) {
  f.Edit();
  try {
    if (!valores.p2205.empty()) f.FieldByName("P_2205").SetAsString(valores.p2205);
    if (!valores.p2206.empty()) f.FieldByName("P_2206").SetAsString(valores.p2206);
    f.Post();
  } catch (...) {
    f.Cancel();
    throw;
  }
}

std::string Falha(const TLinhaEnvio& l, const std::exception& e) {
  return "FUNCIONA " + TrimText(l.REGISTRO) + " (" + l.EVENTO + "): " + e.what();
}

}  // namespace

std::vector<TMarcasDoEvento> MarcasDoEnvio(TDMeSocial& dm, const TTabelaEnvio& envio) {
  std::vector<TMarcasDoEvento> marcas;
  for (const TLinhaEnvio& l : envio) {
    TMarcasDoEvento& m = marcas.emplace_back();
    const TMarcasAlteracao limpa = MarcasLimpasPeloEvento(l.TIPO_REG);
    if (!(limpa.p2205 || limpa.p2206) || !NoFuncionario(dm, l.REGISTRO)) continue;
    xbase::TTable& f = dm.adst_FUNCIONARIOS();
    if (const std::string v = Valor(f, "P_2205"); limpa.p2205 && Ligada(v)) m.p2205 = v;
    if (const std::string v = Valor(f, "P_2206"); limpa.p2206 && Ligada(v)) m.p2206 = v;
  }
  return marcas;
}

TLoteGravado GravaLoteLimpandoMarcas(TDMeSocial& dm, TRegistroLote& registroLote,
                                     const TTabelaEnvio& envio,
                                     const std::vector<TDocumentoLote>& documentos, int grupo,
                                     std::vector<std::string>& falhas) {
  std::vector<TMarcasDoEvento> marcas = MarcasDoEnvio(dm, envio);
  const bool alguma = std::any_of(marcas.begin(), marcas.end(),
                                  [](const TMarcasDoEvento& m) { return !m.Vazias(); });
  // Most lots settle no mark: their record is the one write it always was.
  if (!alguma) return registroLote.Grava(envio, documentos, grupo, marcas);
  xbase::TWriteUnit unidade;
  dm.JuntaUnidade(unidade);
  for (size_t i = 0; i < marcas.size(); ++i) {
    if (marcas[i].Vazias()) continue;
    const TLinhaEnvio& l = envio[static_cast<int>(i)];
    try {
      if (!NoFuncionario(dm, l.REGISTRO)) throw std::runtime_error("funcionário não encontrado");
      Escreve(dm.adst_FUNCIONARIOS(),
              {marcas[i].p2205.empty() ? "" : kLimpa, marcas[i].p2206.empty() ? "" : kLimpa});
    } catch (const std::exception& e) {
      marcas[i] = {};
      falhas.push_back(Falha(l, e));
    }
  }
  TLoteGravado lote = registroLote.Grava(envio, documentos, grupo, marcas);
  unidade.Commit();
  return lote;
}

void DevolveMarcas(TDMeSocial& dm, const TEventoLote& evento, std::vector<std::string>& falhas) {
  if (!evento.marcas || evento.marcas->Vazias()) return;
  const TMarcasDoEvento& antes = *evento.marcas;
  try {
    if (!NoFuncionario(dm, evento.linha.REGISTRO))
      throw std::runtime_error("funcionário não encontrado");
    xbase::TTable& f = dm.adst_FUNCIONARIOS();
    // Only a mark still as the lot left it: one the payroll product set (or
    // cleared) since is its own.
    auto devolve = [&f](const std::string& valor, const char* coluna) {
      return !valor.empty() && TrimView(Valor(f, coluna)) == kLimpa ? valor : std::string();
    };
    const TMarcasDoEvento valores{devolve(antes.p2205, "P_2205"), devolve(antes.p2206, "P_2206")};
    if (!valores.Vazias()) Escreve(f, valores);
  } catch (const std::exception& e) {
    falhas.push_back(Falha(evento.linha, e));
  }
}

void EncerraLoteRecusado(TDMeSocial& dm, TRegistroLote& registroLote, TLoteGravado& lote,
                         std::vector<std::string>& falhas) {
  const bool alguma =
      std::any_of(lote.eventos.begin(), lote.eventos.end(),
                  [](const TEventoLote& e) { return e.marcas && !e.marcas->Vazias(); });
  if (!alguma) return registroLote.Encerra(lote);
  xbase::TWriteUnit unidade;
  dm.JuntaUnidade(unidade);
  for (const TEventoLote& e : lote.eventos) DevolveMarcas(dm, e, falhas);
  registroLote.Encerra(lote);
  unidade.Commit();
}
