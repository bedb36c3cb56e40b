#pragma once
// TGerador: the streaming XML writer of every event and of the lot. The
// caller emits the document in order; each field is formatted by its type,
// checked for occurrence and size, and every problem becomes an alert line
// in ListaDeAlertas instead of an exception.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/util/variant.h"
#include "foundation/xml/tipo_campo.h"

struct TGeradorOpcoes {
  char DecimalChar = '.';
  // Fields are checked and alerts recorded, but nothing is written.
  bool SomenteValidar = false;
  // Indent groups and fields, each line ending in CR LF.
  bool IdentarXML = false;
  bool RetirarEspacos = true;
  bool RetirarAcentos = true;
  int32_t NivelIdentacao = 0;
  int32_t TamanhoIdentacao = 3;
  // Whole decimal values without decimals; decimal limits not widened.
  bool SuprimirDecimais = false;
  // An empty mandatory field as "<tag/>" instead of "<tag></tag>".
  bool TagVaziaNoFormatoResumido = true;
  std::string FormatoAlerta = "TAG:%TAGNIVEL% ID:%ID%/%TAG%(%DESCRICAO%) - %MSG%.";
  // Kept for owners; the writer does not read it.
  std::string QuebraLinha;
};

struct TCampoFormatado;

class TGerador {
 public:
  // The output; owners clear it before writing a document.
  std::string ArquivoFormatoXML;
  // One line per alert, in the order found.
  std::vector<std::string> ListaDeAlertas;
  TGeradorOpcoes Opcoes;

  // Path of the open groups ("<a><b>"), used in alert lines.
  const std::string& TagNivel() const { return FTagNivel; }
  // Empties the group path: owners do it before writing a document.
  void LimparTagNivel();

  // Writes one group tag: `TAG` is the tag text without angle brackets
  // (attributes included; "/name" closes). The XML declaration is written as
  // a group with Identar false. The group path: an opening tag adds "<TAG>"; then the
  // first entry "<" + TAG without its first character + ">" goes (the closed group's
  // entry, so one written with attributes stays), except that closing a "det..." group
  // cuts the path at its first "<det" entry.
  void wGrupo(std::string_view TAG, std::string_view ID = {}, bool Identar = true);

  // Writes one field element; `ocorrencias` 1 is mandatory, 0 optional; `min`
  // and `max` are lengths in characters of the written text.
  void wCampo(TpcnTipoCampo Tipo, std::string_view ID, std::string_view TAG, int16_t min,
              int16_t max, int16_t ocorrencias, const TVariant& valor,
              std::string_view Descricao = {}, bool ParseTextoXML = true,
              std::string_view Atributo = {});

  // Formats and records one alert (nothing when `Alerta` is blank).
  void wAlerta(std::string_view ID, std::string_view TAG, std::string_view Descricao,
               std::string_view Alerta);

 private:
  // wCampo in three steps: format (FormatarCampo, campo_formatado.h), check, write.
  void VerificarCampo(const TCampoFormatado& campo, std::string_view ID, std::string_view TAG,
                      int16_t ocorrencias, const TVariant& valor, std::string_view Descricao);
  // A mandatory field without value: "<tag/>" (or "<tag></tag>").
  void EscreverCampoVazio(std::string_view TAG, std::string_view Atributo);
  void EscreverCampo(std::string_view TAG, std::string_view Atributo, std::string_view texto,
                     bool ParseTextoXML);
  // The indentation of the current level, when indenting.
  void EscreverIdentacao();
  // The group path's upkeep for one group tag (see wGrupo).
  void AtualizarTagNivel(std::string_view TAG, bool closing);
  // The same on the path's text alone: a path whose entries hold '<' or '>' of their own.
  void AtualizarTagNivelNoTexto(std::string_view TAG, bool closing);

  std::string FTagNivel;
  // Where each entry ("<name ...>") of FTagNivel starts, while FTagNivel holds no '<' or '>'
  // but its entries' own: the entry to take out is then found without searching the text.
  std::vector<uint32_t> FEntradas;
  bool FTagNivelNoTexto = false;
};
