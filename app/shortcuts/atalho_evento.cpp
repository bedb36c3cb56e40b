// The shortcut single-record selection (TAtalhoEvento, atalho_evento.h):
// the record found and prepared as one inclusion or alteration, then shown
// on the single-record tab. It names the record by its key (which the
// record's builder finds its rows by when a run builds it), and nothing of
// the record prepared before stays: the key, the operation, the receipt, the
// rectification switch and the batch group are this record's own value
// (TRegistroPreparado).

#include <map>

#include "app/core/atalhos_registro.h"
#include "app/core/dm_esocial.h"
#include "app/core/envio_devido.h"
#include "app/core/evento_do_cpf.h"
#include "app/core/funcoes_esocial.h"
#include "app/core/ganchos.h"
#include "app/core/historico.h"
#include "app/core/prompt.h"
#include "app/core/ultimo_recibo.h"
#include "app/shortcuts/atalho_evento.h"
#include "app/window/ambiente_atalho.h"
#include "app/window/estado_janela.h"
#include "app/window/modo_janela.h"
#include "foundation/util/date_utils.h"
#include "foundation/util/number_utils.h"
#include "foundation/util/text_utils.h"
#include "platform/xbase/errors.h"

namespace {

using xbase::TValue;

// A field as the single-record tab shows it (dates as dd/mm/yyyy).
std::string Texto(xbase::TTable& t, const char* nome) {
  if (t.Eof() || !t.HasField(nome)) return {};
  xbase::TField f = t.FieldByName(nome);
  if (f.Def().type == 'D' || f.Def().type == 'T') {
    const TDateTime d = f.AsDateTime();
    return d.value <= 0 ? std::string() : FormatDateMask(d, "dd/mm/yyyy");
  }
  return TrimText(f.AsString());
}

// An amount as the tab shows it; text that is no number as it stands (the
// builder gives its line).
std::string Valor(TJanelaAtalho& janela, xbase::TTable& t, const char* nome) {
  try {
    return janela.FormataValor(2, t.FieldByName(nome).AsFloat());
  } catch (const xbase::EConversionError&) {
    return Texto(t, nome);
  }
}

int64_t Inteiro(const std::string& texto) {
  int64_t n = 0;
  TryTextToInt(TrimText(texto), n);
  return n;
}

// The selection code's integer value padded with zeros to `largura`.
std::string Preenchido(const std::string& codigo, int largura) {
  return FormataNumeroZeros(static_cast<double>(Inteiro(codigo)), largura, 0);
}

bool Localiza(xbase::TTable& t, const char* campo, const TValue& valor) {
  return t.Locate({campo}, {valor});
}

// The record in its table and in the data module's query over the same
// table, which some builders read instead.
bool LocalizaTambemNaConsulta(xbase::TTable& t, xbase::TQuery& q, const char* campo,
                              const TValue& valor) {
  if (!Localiza(t, campo, valor)) return false;
  TDMeSocial::LocalizaNaConsulta(q, campo, valor);
  return true;
}

// Worker categories that may send S-2300, S-2306 and S-2399.
bool CategoriaTSV(const std::string& categoria) {
  static const char* const kCategorias[] = {"201", "202", "305", "308", "401", "410", "721", "722",
                                            "723", "731", "734", "738", "761", "771", "901", "902"};
  for (const char* c : kCategorias)
    if (TrimText(categoria) == c) return true;
  return false;
}

const char* DiaDaSemana(const std::string& tipo) {
  static const std::map<std::string, const char*> dias = {
      {"1", "Domingo"}, {"2", "Segunda"}, {"3", "Terça"}, {"4", "Quarta"},
      {"5", "Quinta"},  {"6", "Sexta"},   {"7", "Sabado"}};
  auto it = dias.find(TrimText(tipo));
  return it == dias.end() ? nullptr : it->second;
}

// Finds the record named by a shortcut code and its selection code, one
// group of shortcuts per method, and decides what the single-record tab
// shows.
class TLocalizadorAtalho {
 public:
  TLocalizadorAtalho(TAtalhoEvento& atalho, TJanelaAtalho& janela,
                     const TEntradaPreparacao& entrada, TRegistroPreparado& r)
      : atalho_(atalho),
        janela_(janela),
        dm_(janela.DM()),
        entrada_(entrada),
        r_(r),
        sel_(r.selecao) {}

  void Busca(const TAtalhoRegistro& a) {
    switch (a.localizacao) {
      case TLocalizacaoAtalho::Tabela:
        return Tabela(a);
      case TLocalizacaoAtalho::Empregado:
        return Empregado(a);
      case TLocalizacaoAtalho::EventoDoEmpregado:
        return EventoDoEmpregado(a);
      case TLocalizacaoAtalho::SemVinculo:
        return SemVinculo(a);
      case TLocalizacaoAtalho::Periodico:
        return Periodico(a);
      case TLocalizacaoAtalho::Folha:
        r_.encontrado = atalho_.PreparaFolhaDoTrabalhador(entrada_, r_);
        return;
      case TLocalizacaoAtalho::Pagina:
        return;
    }
  }

 private:
  void Descricao(const std::string& texto) { r_.descricao = texto; }
  // A record type of the prepared record's history rows (of one of its
  // bonds, for a CPF's event).
  bool DoRegistro(int64_t tipoReg) const {
    for (const TRegistroNoHistorico::TVinculo& v : r_.historico.Chaves())
      if (v.tipoReg == tipoReg) return true;
    return false;
  }
  void Codigo(const std::string& texto) { r_.codigo = texto; }

  // The record was found: the last receipted history row of the record
  // decides inclusion or alteration; an excluded record is included again.
  // A receipt counts only when it is of the same record type. `exclusao`
  // (when set) prepares the exclusion page for that event.
  // `periodo` (not empty): the receipt of that payroll period only.
  // Its key is its history key `chave` unless the caller names another.
  void Encontrado(const TAtalhoRegistro& a, const std::string& chave,
                  const std::string& periodo = {}) {
    TRegistroNoHistorico historico{Numero(a.tipoReg), chave, {}, {}};
    if (!periodo.empty()) historico.periodo = periodo;
    Encontrado(a, chave, std::move(historico));
  }
  // The same with the record's history rows given (a CPF's event: every
  // bond's of its period).
  void Encontrado(const TAtalhoRegistro& a, const std::string& chave,
                  TRegistroNoHistorico historico) {
    r_.encontrado = true;
    r_.registro = TChaveRegistro{*a.construtor, chave};
    r_.historico = std::move(historico);
    THistorico& historicoEnvios = janela_.Historico();
    if (!PosicionaUltimoRecibo(historicoEnvios, r_.historico)) return;
    xbase::TTable& h = historicoEnvios.adst_ES_HIST();
    if (h.FieldByName("OPCAO").AsInteger() == 3) return;
    if (h.HasField("TIPO_REG") && !DoRegistro(h.FieldByName("TIPO_REG").AsInteger())) return;
    r_.operacao = 1;
    r_.temRecibo = true;
    r_.codigoHistorico = static_cast<int>(h.FieldByName("COD_REG").AsInteger());
    if (a.exclusao) atalho_.PreparaExclusao(a.exclusao, entrada_, r_);
  }

  // The employee of a code, in the employee table and in the data module's
  // employee query (the builders read both); false when there is none.
  bool Funcionario(const std::string& cod) {
    return LocalizaTambemNaConsulta(dm_.adst_FUNCIONARIOS(), dm_.adsq_FUNCIONARIOS(), "CODIGO_FUN",
                                    TValue(cod));
  }
  std::string NomeFuncionario() { return Texto(dm_.adst_FUNCIONARIOS(), "NOME_FUN"); }

  // Employer, establishment, lotação, job, item, schedule and process rows.
  void Tabela(const TAtalhoRegistro& a) {
    switch (a.codigo) {
      case TAtalho::Funcao: {
        xbase::TTable& t = dm_.adst_FUNCAO();
        if (!LocalizaTambemNaConsulta(t, dm_.adsq_FUNCAO(), "COD_FUNC", TValue(sel_))) return;
        Descricao(Texto(t, "DESC_FUNC"));
        return Encontrado(a, Texto(t, "COD_FUNC"));
      }
      case TAtalho::Lotacao: {
        xbase::TTable& t = dm_.adst_S1020();
        if (!Localiza(t, "NO_REG", TValue(Inteiro(sel_)))) return;
        Descricao(Texto(t, "NRINSC"));
        return Encontrado(a, Texto(t, "NO_REG"));
      }
      case TAtalho::Estabelecimento: {
        // A code that names no establishment prepares none: never the row
        // the table stands on. The employer id field keeps the employer's
        // own number.
        xbase::TTable& t = dm_.adst_S1005();
        if (!Localiza(t, "NO_REG", TValue(Inteiro(sel_)))) return;
        Descricao(Texto(t, "NRINSC") + " - " + Texto(t, "INIVALID"));
        return Encontrado(a, Texto(t, "NO_REG"));
      }
      case TAtalho::Rubrica: {
        xbase::TTable& t = dm_.adst_EVENTOS();
        if (!LocalizaTambemNaConsulta(t, dm_.adsq_Eventos(), "CODIGO_EVE", TValue(sel_))) return;
        Descricao(Texto(t, "DESC_EVE"));
        return Encontrado(a, Texto(t, "CODIGO_EVE"));
      }
      case TAtalho::Horario: {
        // The builder reads the schedule query.
        xbase::TTable& t = dm_.adst_FOTABESC();
        if (!LocalizaTambemNaConsulta(t, dm_.adsq_FOTABESC(), "COD_ESC", TValue(sel_))) return;
        if (const char* dia = DiaDaSemana(Texto(t, "TIPO")))
          Descricao(std::string(dia) + " " + Texto(t, "ENT_01") + " " + Texto(t, "SAI_01"));
        return Encontrado(a, Texto(t, "COD_ESC"));
      }
      case TAtalho::Processo: {
        // A process is altered only when a receipt marked it (CDES_REG names
        // the history row); the service refuses the alteration of a process
        // it never received, so one without a mark goes as an inclusion.
        xbase::TTable& t = dm_.adst_ES_PROCJ();
        if (!Localiza(t, "COD_REG", TValue(Inteiro(sel_)))) return;
        r_.encontrado = true;
        r_.registro = TChaveRegistro{*a.construtor, Texto(t, "COD_REG")};
        r_.historico = {Numero(a.tipoReg), Texto(t, "COD_REG"), {}, {}};
        r_.codigoHistorico = static_cast<int>(Inteiro(Texto(t, "CDES_REG")));
        if (r_.codigoHistorico > 0) {
          r_.operacao = 1;
          r_.temRecibo = true;
        }
        return Descricao(std::to_string(r_.codigoHistorico));
      }
      case TAtalho::Empregador: {
        // A code that names no employer row prepares none.
        xbase::TTable& t = dm_.adst_S1000();
        if (!Localiza(t, "NO_REG", TValue(Inteiro(sel_)))) return;
        Descricao(Texto(t, "NMRAZAO") + " - " + Texto(t, "NRINSC"));
        r_.empregador = {Texto(t, "NMRAZAO"), Texto(t, "CLASSTRIB"), Texto(t, "NATJURID")};
        return Encontrado(a, Texto(t, "NO_REG"));
      }
      default:
        return;
    }
  }

  // Admission, preliminary admission, registration and contract changes, dismissal.
  void Empregado(const TAtalhoRegistro& a) {
    if (a.codigo == TAtalho::Funcionario) {
      const std::string cod = Preenchido(sel_, 5);
      if (!Funcionario(cod)) return;
      Descricao(NomeFuncionario());
      return Encontrado(a, cod);
    }
    if (a.codigo == TAtalho::Desligamento) {
      const std::string cod = Preenchido(sel_, 5);
      if (!Localiza(dm_.adst_FORECISA(), "CODFUN_REC", TValue(cod))) return;
      if (!Funcionario(cod)) return;
      xbase::TTable& f = dm_.adst_FUNCIONARIOS();
      Codigo(Texto(f, "CODIGO_FUN"));
      Descricao(Texto(f, "NOME_FUN") + " -" + Texto(f, "DT_DEM"));
      return Encontrado(a, Texto(f, "CODIGO_FUN"));
    }
    if (!Funcionario(sel_)) return;  // registration, preliminary admission, contract
    Descricao(NomeFuncionario());
    Encontrado(a, Texto(dm_.adst_FUNCIONARIOS(), "CODIGO_FUN"));
  }

  // Notice, leave, intermittent call and reinstatement rows of an employee.
  void EventoDoEmpregado(const TAtalhoRegistro& a) {
    switch (a.codigo) {
      case TAtalho::AvisoPrevio: {
        xbase::TTable& t = dm_.adst_FOAVISOP();
        if (!Localiza(t, "NO_REG", TValue(Inteiro(sel_)))) return;
        const std::string cod = Texto(t, "CODIGO_FUN");
        if (!Funcionario(cod)) return;
        Codigo(cod);
        Descricao(NomeFuncionario() + " Dt. Aviso:" + Texto(t, "DTAVPRV"));
        // The history keeps the notice under its employee; the builder
        // finds the notice's row.
        Encontrado(a, cod);
        r_.registro = TChaveRegistro{*a.construtor, Texto(t, "NO_REG")};
        return;
      }
      case TAtalho::Afastamento: {
        const std::string cod = Preenchido(sel_, 6);
        xbase::TTable& t = dm_.adst_FUNAFA();
        if (!Localiza(t, "CODIGO_AFA", TValue(cod))) return;
        if (!Funcionario(Texto(t, "CODFUN_AFA"))) return;
        Codigo(cod);
        Descricao(Texto(dm_.adst_FUNCIONARIOS(), "CODIGO_FUN") + " - " + NomeFuncionario() +
                  " Dt. Aviso:" + Texto(t, "DTINI_AFA") + " Cod.Afast:" + Texto(t, "CODAFA_AFA"));
        Encontrado(a, cod);
        r_.registro->linha = t.RecNo();
        return;
      }
      case TAtalho::Convocacao: {
        const std::string cod = Preenchido(sel_, 5);
        xbase::TTable& t = dm_.adst_S2260();
        if (!Localiza(t, "NO_REG", TValue(Inteiro(cod)))) return;
        if (!Funcionario(Preenchido(Texto(t, "CODIGO_FUN"), 5))) return;
        Localiza(dm_.adst_FOTABESC(), "COD_ESC", TValue(Texto(t, "COD_ESC")));
        Codigo(cod);
        Descricao(NomeFuncionario());
        // The history keeps the call under its NO_REG, as the builder records it.
        return Encontrado(a, Texto(t, "NO_REG"));
      }
      case TAtalho::Reintegracao: {
        const std::string cod = Preenchido(sel_, 5);
        xbase::TTable& t = dm_.adst_S2298();
        if (!Localiza(t, "NO_REG", TValue(Inteiro(cod)))) return;
        const std::string func = Preenchido(Texto(t, "CODIGO_FUN"), 5);
        if (!Funcionario(func)) return;
        Codigo(cod);
        Descricao(NomeFuncionario() + "(" + func + ") Turno: ");
        return Encontrado(a, Texto(t, "NO_REG"));
      }
      default:
        return;
    }
  }

  // Workers without an employment bond: the worker, a payment, a leave.
  void SemVinculo(const TAtalhoRegistro& a) {
    const bool afastamento = a.codigo == TAtalho::AfastamentoSemVinculo;
    const std::string cod = Preenchido(sel_, afastamento ? 6 : 5);
    if (a.operacao == TRegraOperacao::UltimoReciboDoMes) {  // a payment's remuneration or payments
      xbase::TTable& pg = dm_.adst_FOAUTONOMO();
      if (!Localiza(pg, "CODIGO_AUT", TValue(cod))) return;
      const std::string trabalhador = Preenchido(Texto(pg, "CODAUT_AUT"), 5);
      xbase::TTable& t = dm_.adst_FOCADAUT();
      if (!Localiza(t, "CODCAD_AUT", TValue(trabalhador))) return;
      Codigo(cod);
      // The admission date is the worker's (the payments table has none).
      Descricao(Texto(t, "NOME_AUT") + "(" + trabalhador + ") Dt. Adm: " + Texto(t, "DATA_ADM") +
                " Vr.:R$ " + Valor(janela_, pg, "VRSAL_AUT"));
      const bool remuneracao = a.codigo != TAtalho::PagamentosSemVinculo;
      const std::string cpf = Texto(t, "CPF_AUT");
      // A payment belongs to the period of its date: its S-1200 is that
      // month's, whatever month the window shows (the window then shows
      // the payment's). Payments without a date: the window's month.
      std::string periodo = entrada_.mesFolha;
      r_.periodo = TRegistroPreparado::TPeriodo::DaJanela;
      if (remuneracao && pg.HasField("DATA_PAG")) {
        const TDateTime pago = pg.FieldByName("DATA_PAG").AsDateTime();
        if (pago.value > 0) {
          periodo = FormatDateMask(pago, "yyyy-mm");
          r_.mesFolha = periodo;
          r_.periodo = TRegistroPreparado::TPeriodo::DoRegistro;
        }
      }
      // S-1210 is built from the worker's payments of the month: without any
      // there is nothing to send.
      if (!remuneracao && !atalho_.AbrePagamentosDoMes(periodo, cpf)) return;
      // The builders record the event under the worker and the period: the
      // CPF's event of the period, whichever bond it was sent under. The
      // remuneration's builder finds the payment, the payments' builder the
      // worker's payments of the month.
      TRegistroNoHistorico historico{Numero(a.tipoReg), Texto(t, "CODCAD_AUT"), periodo, {}};
      AcrescentaVinculosDoCpf(dm_, historico, remuneracao, periodo, remuneracao ? "1" : "", cpf);
      Encontrado(a, Texto(t, "CODCAD_AUT"), std::move(historico));
      if (!remuneracao)
        r_.registro = TChaveRegistro{.tipo = *a.construtor,
                                     .codigo = Texto(t, "CODCAD_AUT"),
                                     .periodo = periodo,
                                     .cpf = cpf};
      else
        r_.registro = TChaveRegistro{
            .tipo = *a.construtor, .codigo = Texto(pg, "CODIGO_AUT"), .periodo = periodo};
      return;
    }
    if (afastamento) {
      dm_.FechaTabela("adst_FUNAFA");
      xbase::TTable& t = dm_.adst_AUTAFA();
      if (!Localiza(t, "CODIGO_AFA", TValue(cod))) return;
      xbase::TTable& w = dm_.adst_FOCADAUT();
      if (!Localiza(w, "CODCAD_AUT", TValue(Texto(t, "CODFUN_AFA")))) return;
      Codigo(cod);
      Descricao(Texto(w, "CODCAD_AUT") + " - " + Texto(w, "NOME_AUT") +
                " Dt. Aviso:" + Texto(t, "DTINI_AFA") + " Cod.Afast:" + Texto(t, "CODAFA_AFA"));
      return Encontrado(a, cod);
    }
    xbase::TTable& t = dm_.adst_FOCADAUT();  // the worker's start, change or end
    if (!Localiza(t, "CODCAD_AUT", TValue(cod))) return;
    const std::string categoria = Texto(t, "CODCATEG");
    Descricao(Texto(t, "NOME_AUT") + " Categoria: " + categoria);
    if (!CategoriaTSV(categoria)) {
      const std::string aviso = " Trabalhador TSV com Categoria: " + categoria + "\r\r\r" +
                                " Não pode enviar Evento S-2300/S-2306/S-2399.";
      if (atalho_.AvisoNovo(aviso)) janela_.Prompt().Informa(aviso);
      // The worker exists: the tab shows who, and why nothing is armed.
      Descricao(r_.descricao + " - a categoria não envia o " +
                CodigoEventoConstrutor(*a.construtor));
      return;
    }
    Encontrado(a, cod);
  }

  // The periodic events prepared from their own tables (S-1250 to S-1300).
  void Periodico(const TAtalhoRegistro& a) {
    const std::string cod = std::to_string(Inteiro(sel_));
    Codigo(cod);
    if (!atalho_.PreparaPeriodicoDeTabela(cod, r_)) return;
    Encontrado(a, cod);
  }

  TAtalhoEvento& atalho_;
  TJanelaAtalho& janela_;
  TDMeSocial& dm_;
  const TEntradaPreparacao& entrada_;
  TRegistroPreparado& r_;
  const std::string& sel_;
};

}  // namespace

TAtalhoEvento::TAtalhoEvento(TJanelaAtalho& janela)
    : janela_(janela), dm_(janela.DM()), e_(janela.Modo()) {}

bool TAtalhoEvento::AvisoNovo(const std::string& aviso) {
  return e_.avisosDoRegistro.insert(aviso).second;
}

std::string TAtalhoEvento::TituloAtalho(int atalho) {
  return ::TituloAtalho(atalho);
}

TRegistroPreparado TAtalhoEvento::eSocialEvento(int atalho, const std::string& selecao,
                                                TEstadoJanela& controles) {
  e_.iAtalho = atalho;
  e_.mSelecao1 = selecao;
  return eSocialEvento(TituloAtalho(atalho), controles);
}

TRegistroPreparado TAtalhoEvento::eSocialEvento(const std::string& sEvento,
                                                TEstadoJanela& controles) {
  // Nothing stays armed while the record is looked for.
  e_.registroArmado.reset();
  if (!deNovo_) e_.avisosDoRegistro.clear();
  controles.btnGerar.Enabled = false;
  try {
    const TRegistroPreparado r = Prepara(e_.iAtalho, e_.mSelecao1, EntradaPreparacao(controles));
    MostraRegistro(sEvento, r, controles);
    return r;
  } catch (const std::exception& e) {
    // The tab shows the record as not found, and nothing is armed.
    TRegistroPreparado nenhum;
    nenhum.atalho = e_.iAtalho;
    nenhum.selecao = nenhum.codigo = e_.mSelecao1;
    if (const TAtalhoRegistro* a = AtalhoRegistro(e_.iAtalho)) nenhum.grupo = a->grupo;
    MostraRegistro(sEvento, nenhum, controles);
    janela_.MostraSituacaoAtipica(e);
    janela_.FechaComMensagem("");
    return nenhum;
  }
}

TRegistroPreparado TAtalhoEvento::PreparaDeNovo(int atalho, const std::string& selecao,
                                                int codigoHistoricoArmado,
                                                TEstadoJanela& controles) {
  deNovo_ = true;
  TRegistroPreparado r = eSocialEvento(atalho, selecao, controles);
  if (!r.encontrado || r.codigoHistorico == codigoHistoricoArmado) return r;
  // An answer stored since receipted this very record's event: sending it
  // again would repeat the change (or alter the receipt it just got). The
  // clerk is told as a press refusing it would.
  r.usado = true;
  e_.registroArmado.reset();
  controles.btnGerar.Enabled = false;
  const std::string aviso =
      RecusaJaRecebido(NomeRegistro(atalho, selecao), r.recibo, codigoHistoricoArmado == 0).texto;
  if (AvisoNovo(aviso)) janela_.Prompt().Informa(aviso);
  return r;
}

TRegistroPreparado TAtalhoEvento::Prepara(int atalho, const std::string& selecao,
                                          const TEntradaPreparacao& entrada) {
  TRegistroPreparado r;
  r.atalho = atalho;
  r.selecao = r.codigo = selecao;
  const TAtalhoRegistro* a = AtalhoRegistro(atalho);
  if (!a) return r;
  r.grupo = a->grupo;
  TLocalizadorAtalho(*this, janela_, entrada, r).Busca(*a);
  CarregaReciboRetificacao(*a, r);
  if (r.codigoHistorico > 0) {
    xbase::TQuery& q = dm_.adsq_Consulta_Protocolo_ES_HIST();
    q.Close();
    q.ParamByName("xCodigoREg") = TValue(static_cast<int64_t>(r.codigoHistorico));
    q.Open();
    if (!q.Eof()) r.protocolo = TrimText(q.FieldByName("PROTOCOLO").AsString());
  }
  return r;
}

void TAtalhoEvento::PreparaExclusao(const std::string& evento, const TEntradaPreparacao& entrada,
                                    TRegistroPreparado& r) {
  TRegistroPreparado::TExclusao exclusao;
  for (size_t i = 0; i < entrada.eventosExclusao.size(); ++i)
    if (entrada.eventosExclusao[i] == evento) exclusao.evento = static_cast<int>(i);
  const std::string semEvento = "Não foi configurado o Evento 3000 com o Tipo de Evento";
  if (!exclusao.evento && AvisoNovo(semEvento)) janela_.Prompt().Informa(semEvento);
  xbase::TTable& h = dm_.adst_ES_HIST();
  r.recibo = h.Eof() ? std::string() : TrimText(h.FieldByName("NR_RECIBO").AsString());
  // Workers without an employment bond carry their own CPF and NIS (the
  // remuneration and payment of one by its record number too).
  const TAtalhoRegistro* atalho = AtalhoRegistro(r.atalho);
  const TAtalho codigo = static_cast<TAtalho>(r.atalho);
  const bool doRegistro =
      codigo == TAtalho::RemuneracaoDoRegistro || codigo == TAtalho::PagamentosDoRegistro;
  const bool semVinculo =
      atalho && (atalho->semVinculo || (doRegistro && r.tipoTrabalhador != "F"));
  xbase::TTable& t = semVinculo ? dm_.adst_FOCADAUT() : dm_.adst_FUNCIONARIOS();
  exclusao.cpf = Texto(t, semVinculo ? "CPF_AUT" : "CPF_FUN");
  exclusao.nis = Texto(t, semVinculo ? "INSC_AUT" : "NO_PIS_FUN");
  r.exclusao = exclusao;
}

void TAtalhoEvento::CarregaReciboRetificacao(const TAtalhoRegistro& a, TRegistroPreparado& r) {
  if (r.codigoHistorico <= 0) return;
  xbase::TTable& h = dm_.adst_ES_HIST();
  if (!h.Locate({"COD_REG"}, {TValue(static_cast<int64_t>(r.codigoHistorico))})) return;
  r.recibo = TrimText(h.FieldByName("NR_RECIBO").AsString());
  // Outside the table events (groups 1 and 2) a receipt is rectified.
  if (a.retificaComRecibo || a.grupo == 1 || a.grupo == 2) r.retificacao = true;
}

void TAtalhoEvento::ChecaTrocaAtalho() {
  xbase::TTable& h = dm_.adst_ES_HIST();
  h.Last();
  if (h.Eof()) return;
  if (!ChecaVazio(h.FieldByName("PROTOCOLO").AsString()) &&
      ChecaVazio(h.FieldByName("COD_RET").AsString()))
    e_.bConsultaProtocoloPendente = true;
}
