#pragma once
// TTabelaEnvio: the send table vt_esENVIO, one row per event built in a
// run, in build order. Each run has its own (TRodadaEmCurso): its builders
// append to it, its lot is recorded from it and the protocol stamp and the
// history append read it (TDMeSocial::VT_Atualiza_Protocolo); the window
// keeps the last run's for the "Conferência" page. Display texts (TIPO,
// DESCRICAO, the version) keep at most their width in characters; keys, Ids,
// codes and the protocol are kept whole.

#include <string>
#include <vector>

#include "foundation/util/date_time.h"

struct TLinhaEnvio {
  int CODIGO = 0;
  std::string EVENTO;  // "S-1000"
  std::string TIPO;    // record kind, "Empresa"
  int TIPO_REG = 0;    // record-type code
  std::string REGISTRO;
  int OPCAO = 0;  // 1 inclusion, 2 alteration or rectification, 3 exclusion
  TDateTime DATA;
  std::string HORA;
  std::string COD_RETORNO;
  std::string PROTOCOLO;
  std::string VERSAO_RET_LOTE;
  std::string DESCRICAO;
  // The event's Id ("ID" + 34 digits): the history row of the event is found
  // by it when the protocol is answered.
  std::string NR_ID;
  std::string MES_REF;
  std::string PERAPUR;
  // The demonstrative id of an S-1200 or S-1210 event.
  std::string IDEDMDEV;
};

class TTabelaEnvio {
 public:
  // Column widths, in characters.
  static constexpr int kEvento = 10, kTipo = 30, kRegistro = 10, kCodRetorno = 8, kProtocolo = 35,
                       kVersaoRetLote = 20, kDescricao = 600, kNrId = 40, kMesRef = 7, kPerApur = 7,
                       kIdeDmDev = 30;

  // Appends one row for the event being built (IncluirRegistro_Vt_Envio):
  // its operation option, record type and kind, event, key and the period
  // the event reports.
  void IncluirRegistro_Vt_Envio(int OpcaoModo, int iTipoReg, const std::string& sTipo,
                                const std::string& sEvento, const std::string& sRegistro,
                                const std::string& sPerApur);
  void Clear() { linhas_.clear(); }
  int RecordCount() const { return static_cast<int>(linhas_.size()); }
  bool IsEmpty() const { return linhas_.empty(); }

  // Appends a row (its display texts cut to their widths) and returns it.
  TLinhaEnvio& Append(TLinhaEnvio linha);
  // Cuts the display texts of a row to their columns' widths.
  static void AjustaLarguras(TLinhaEnvio& linha);

  TLinhaEnvio& operator[](int i) { return linhas_[static_cast<size_t>(i)]; }
  const TLinhaEnvio& operator[](int i) const { return linhas_[static_cast<size_t>(i)]; }
  TLinhaEnvio& Ultima() { return linhas_.back(); }
  const TLinhaEnvio& Ultima() const { return linhas_.back(); }
  std::vector<TLinhaEnvio>& Linhas() { return linhas_; }
  const std::vector<TLinhaEnvio>& Linhas() const { return linhas_; }
  auto begin() { return linhas_.begin(); }
  auto end() { return linhas_.end(); }
  auto begin() const { return linhas_.begin(); }
  auto end() const { return linhas_.end(); }

 private:
  std::vector<TLinhaEnvio> linhas_;
};

// The first `largura` characters (code points) of a UTF-8 text.
std::string CortaTexto(const std::string& texto, int largura);
