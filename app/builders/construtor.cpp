#include "app/builders/construtor.h"

#include <limits>

#include "app/funcoes_esocial.h"

void IniciaEvento(TfrmeSocial& frm, const TPerfilEvento& perfil, const TRegistroConstruido& r) {
  frm.i_TIPO_REG = r.tipoReg.value_or(perfil.tipoReg);
  frm.sEvento_Codigo = std::string(perfil.evento);
  frm.sEvento_Descricao = r.descricao;
  if (perfil.mostraAguarde) frm.eMostraMsgAguarde = true;
  if (perfil.grupo >= 0) frm.rdgGrupo.ItemIndex = perfil.grupo;
  frm.MostraMsgAguarde("");
  frm.RegistraEventoLote(frm.BuscaModoLancamento(), frm.i_TIPO_REG,
                         r.tipo.value_or(std::string(perfil.tipo)), frm.sEvento_Codigo, r.registro);
}

bool ExclusaoGeraS3000(TfrmeSocial& frm, const TPerfilEvento& perfil) {
  if (!perfil.exclusaoGeraS3000 || frm.rdgOperacao.ItemIndex != 2) return false;
  frm.Construtores.Gera(frm, TConstrutor::S3000);
  return true;
}

namespace {

template <class TIde>
void PreencheComum(TfrmeSocial& frm, TIde& ide) {
  ide.TpAmb = frm.BuscaTpAmb() == TpcnTipoAmbiente::taProducao ? TpTpAmb::taProducao
                                                               : TpTpAmb::taProducaoRestrita;
  ide.ProcEmi = TpProcEmi::peAplicEmpregador;
  ide.VerProc = "1.0";
}

}  // namespace

void PreencheIdeEvento(TfrmeSocial& frm, const TPerfilEvento&, TIdeEvento& ide) {
  PreencheComum(frm, ide);
}

void PreencheIdeEvento(TfrmeSocial& frm, const TPerfilEvento& perfil, TIdeEvento2& ide) {
  PreencheComum(frm, ide);
  if (!perfil.retificacao) return;
  ide.indRetif = tpIndRetificacao::ireOriginal;
  if (frm.chb_Retificacao.Checked) {
    ide.indRetif = tpIndRetificacao::ireRetificacao;
    ide.NrRecibo = frm.edRecibo.Text;
  }
}

void PreencheIdeEvento(TfrmeSocial& frm, const TPerfilEvento&, TIdeEvento4& ide) {
  PreencheComum(frm, ide);
}

void PreencheIdeEmpregador(TfrmeSocial& frm, TIdeEmpregador& ide) {
  ide.TpInsc = frm.BuscaTpInscEmpregador();
  ide.NrInsc = frm.BuscaIdEmpregador();
}

TIdePeriodo PeriodoValidade(TfrmeSocial& frm, const TLeitor& r, std::string_view inicio,
                            std::string_view fim) {
  TIdePeriodo p;
  p.IniValid = r.Vazio(inicio) ? frm.edt_INI_VALIDAD_TABELAS.Text : r.Texto(inicio);
  if (!r.Vazio(fim)) p.FimValid = r.Texto(fim);
  return p;
}

std::string CodigoDoPlano(TLeitor& r, std::string_view campo) {
  return FormataNumeroZeros(static_cast<double>(r.Inteiro(campo).value_or(0)), 5, 0);
}

int SequencialDe(TLeitor& r, std::string_view campo) {
  std::optional<int64_t> n = r.Inteiro(campo);
  if (!n || *n < 0 || *n > std::numeric_limits<int>::max()) return 0;
  return static_cast<int>(*n);
}
