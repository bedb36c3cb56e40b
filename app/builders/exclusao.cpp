// The exclusion builder: one S-3000 asking eSocial to exclude an event it
// has receipted, named on the exclusion page (cbEvento, edRetificador,
// edCPF, edNIS). The dispatcher calls it directly, and every builder of a
// non-table kind calls it instead of building its own event when the
// exclusion operation is chosen (that builder's send row, with option 3,
// stands for it).

#include <algorithm>

#include "app/builders/construtor.h"
#include "foundation/util/text_utils.h"

namespace {

// The excluded kinds that eSocial identifies by the period (and, for the
// remuneration and payments, by the worker too).
constexpr TTipoEvento kPeriodicos[] = {
    TTipoEvento::teS1200, TTipoEvento::teS1210, TTipoEvento::teS1250, TTipoEvento::teS1260,
    TTipoEvento::teS1270, TTipoEvento::teS1280, TTipoEvento::teS1300};

bool Periodico(TTipoEvento tipo) {
  return std::find(std::begin(kPeriodicos), std::end(kPeriodicos), tipo) != std::end(kPeriodicos);
}

// The current employee's code as the Id's sequence (0 off the table).
int SequencialDoFuncionario(TfrmeSocial& frm) {
  xbase::TTable& funcionarios = frm.DM().adst_FUNCIONARIOS();
  if (funcionarios.Eof()) return 0;
  TLeitor f(frm, funcionarios);
  return SequencialDe(f, "CODIGO_FUN");
}

}  // namespace

void TfrmeSocial::GeraS3000() {
  const bool semTipo = cbEvento.ItemIndex < 0;
  if (semTipo) ChecaCampoObrigatorio("Evento 3000 não foi Informado Tipo de Evento", "", "");
  rdgGrupo.ItemIndex = 1;
  TEvtExclusao& e = VrexeSocial1.Eventos().NaoPeriodicos.S3000.Add().Evento();
  const TPerfilEvento& perfil = PerfilEvento(TConstrutor::S3000);
  PreencheIdeEvento(*this, perfil, e.IdeEvento);
  PreencheIdeEmpregador(*this, e.IdeEmpregador);

  TInfoExclusao& info = e.InfoExclusao;
  const std::optional<TTipoEvento> tipo =
      semTipo ? std::nullopt : BuscaTipoEventoExclusao(cbEvento.ItemIndex);
  if (tipo) info.tpEvento = *tipo;
  info.nrRecEvt = edRetificador.Text;

  int sequencial = 0;
  const std::string cpf = TrimText(edCPF.Text);
  const std::string nis = TrimText(edNIS.Text);
  auto comNis = [&] {
    info.IdeTrabalhador.nisTrab = nis;
    ChecaCampoObrigatorio("Evento 3000 NrINsc", nis, "");
  };
  const bool remuneracao = tipo == TTipoEvento::teS1200 || tipo == TTipoEvento::teS1210;
  if (tipo && Periodico(*tipo)) {
    info.IdeFolhaPagto.indApuracao = tpIndApuracao::iapuMensal;
    info.IdeFolhaPagto.perApur = edt_MES_FOLHA.Text;
    if (remuneracao) {
      sequencial = SequencialDoFuncionario(*this);
      info.IdeTrabalhador.cpfTrab = cpf;
      if (tipo == TTipoEvento::teS1200) comNis();
      ChecaCampoObrigatorio("Evento 3000 CPF", cpf, "");
    }
    if (tipo == TTipoEvento::teS1200) {
      // The period of the remuneration row the exclusion comes from.
      xbase::TQuery& remun = DM().ADSq_ES1200();
      if (remun.Active() && !remun.Eof()) {
        const std::string indApur = TrimText(remun.FieldByName("INDAPUR").AsString());
        const std::string perApur = TrimText(remun.FieldByName("PERAPUR").AsString());
        if (!indApur.empty()) {
          const bool anual = indApur == "2";
          info.IdeFolhaPagto.indApuracao =
              anual ? tpIndApuracao::ipaAnual : tpIndApuracao::iapuMensal;
          info.IdeFolhaPagto.perApur = anual ? perApur.substr(0, 4) : perApur;
        }
      }
    }
  } else {
    sequencial = SequencialDoFuncionario(*this);
    info.IdeTrabalhador.cpfTrab = cpf;
    if (tipo != TTipoEvento::teS2190) comNis();
    ChecaCampoObrigatorio("Evento 3000 CPF", cpf, "");
  }
  AtribuiIdEvento(e, sequencial);
}
