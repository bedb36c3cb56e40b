// The search for a shortcut's record among the workers
// (TLocalizadorAtalho, localizador_atalho.h): the employees' records
// (admission, registration, contract, dismissal, notice, leave, call,
// reinstatement) and the workers' without an employment bond (the worker,
// a payment, a leave).

#include "app/core/atalhos_registro.h"
#include "app/core/dm_esocial.h"
#include "app/core/evento_do_cpf.h"
#include "app/core/prompt.h"
#include "app/shortcuts/atalho_evento.h"
#include "app/shortcuts/campos_atalho.h"
#include "app/shortcuts/localizador_atalho.h"
#include "app/window/ambiente_atalho.h"
#include "foundation/util/date_utils.h"
#include "foundation/util/text_utils.h"

namespace localizacao {
namespace {

using xbase::TValue;

// Worker categories that may send S-2300, S-2306 and S-2399.
bool CategoriaTSV(const std::string& categoria) {
  static const char* const kCategorias[] = {"201", "202", "305", "308", "401", "410", "721", "722",
                                            "723", "731", "734", "738", "761", "771", "901", "902"};
  for (const char* c : kCategorias)
    if (TrimText(categoria) == c) return true;
  return false;
}

}  // namespace

void TLocalizadorAtalho::Empregado(const TAtalhoRegistro& a) {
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

void TLocalizadorAtalho::EventoDoEmpregado(const TAtalhoRegistro& a) {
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

void TLocalizadorAtalho::SemVinculo(const TAtalhoRegistro& a) {
  const bool afastamento = a.codigo == TAtalho::AfastamentoSemVinculo;
  const std::string cod = Preenchido(sel_, afastamento ? 6 : 5);
  if (a.operacao == TRegraOperacao::UltimoReciboDoMes) {  // a payment's remuneration or
                                                          // payments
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
      r_.registro = TChaveRegistro{
          .tipo = *a.construtor, .codigo = Texto(t, "CODCAD_AUT"), .periodo = periodo, .cpf = cpf};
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
    Descricao(r_.descricao + " - a categoria não envia o " + CodigoEventoConstrutor(*a.construtor));
    return;
  }
  Encontrado(a, cod);
}

}  // namespace localizacao
