/*
 * Holds the steps every builder shares. IniciaEvento copies the event's register type, code and
 * description into the build state and registers the event in the batch under the current
 * operation. ExclusaoGeraS3000 hands an exclusion over to the S-3000 builder with the same key.
 * The PreencheIdeEvento overloads and PreencheIdeEmpregador fill the identification blocks from
 * the build input. The last helpers turn a row's fields into a validity period, a five-digit plan
 * code or a sequence number.
 */
#include "app/builders/construtor.h"

#include <limits>

#include "app/core/funcoes_esocial.h"

void IniciaEvento(TApoioConstrucao& ap, const TPerfilEvento& perfil, const TRegistroConstruido& r) {
  TContextoConstrucao& c = ap.Contexto();
  TEstadoConstrucao& estado = c.estado;
  // The record's own register type overrides the profile's.
  estado.i_TIPO_REG = r.tipoReg.value_or(Numero(perfil.tipoReg));
  estado.sEvento_Codigo = std::string(perfil.evento);
  estado.sEvento_Descricao = r.descricao;
  // Only ever sets the wait-message flag; it never clears it.
  if (perfil.mostraAguarde) c.entrada.eMostraMsgAguarde = true;
  if (perfil.grupo >= 0) c.grupo = perfil.grupo;
  c.MostraMsgAguarde("");
  c.RegistraEventoLote(ap.BuscaModoLancamento(), estado.i_TIPO_REG,
                       r.tipo.value_or(std::string(perfil.tipo)), estado.sEvento_Codigo, r.registro,
                       r.periodo);
}

bool ExclusaoGeraS3000(TApoioConstrucao& ap, const TPerfilEvento& perfil,
                       const TChaveRegistro& chave) {
  // Only profiles that allow it, and only operation 2 (exclusion), hand over to S-3000. A false
  // result leaves the caller to build the event itself.
  if (!perfil.exclusaoGeraS3000 || ap.Entrada().operacao != 2) return false;
  // The S-3000's key is the excluded record's: its kind tells S-3000 which
  // rows its builder found.
  ap.Contexto().construtores.Gera(ap.Contexto(), TConstrutor::S3000, chave);
  return true;
}

namespace {

template <class TIde>
void PreencheComum(TApoioConstrucao& ap, TIde& ide) {
  // Any environment other than production is sent as restricted production.
  ide.TpAmb = ap.BuscaTpAmb() == TpcnTipoAmbiente::taProducao ? TpTpAmb::taProducao
                                                              : TpTpAmb::taProducaoRestrita;
  ide.ProcEmi = TpProcEmi::peAplicEmpregador;
  ide.VerProc = "1.0";
}

}  // namespace

void PreencheIdeEvento(TApoioConstrucao& ap, const TPerfilEvento&, TIdeEvento& ide) {
  PreencheComum(ap, ide);
}

void PreencheIdeEvento(TApoioConstrucao& ap, const TPerfilEvento& perfil, TIdeEvento2& ide) {
  PreencheComum(ap, ide);
  // Profiles without rectification leave indRetif untouched. The rest default to original, and the
  // receipt number is sent only for a rectification.
  if (!perfil.retificacao) return;
  ide.indRetif = tpIndRetificacao::ireOriginal;
  if (ap.Entrada().retificacao) {
    ide.indRetif = tpIndRetificacao::ireRetificacao;
    ide.NrRecibo = ap.Entrada().recibo;
  }
}

void PreencheIdeEvento(TApoioConstrucao& ap, const TPerfilEvento&, TIdeEvento4& ide) {
  PreencheComum(ap, ide);
}

void PreencheIdeEmpregador(TApoioConstrucao& ap, TIdeEmpregador& ide) {
  ide.TpInsc = ap.BuscaTpInscEmpregador();
  ide.NrInsc = ap.BuscaIdEmpregador();
}

TIdePeriodo PeriodoValidade(TApoioConstrucao& ap, const TLeitor& r, std::string_view inicio,
                            std::string_view fim) {
  TIdePeriodo p;
  // A blank start falls back to the input's table validity start. A blank end leaves FimValid
  // unset.
  p.IniValid = r.Vazio(inicio) ? ap.Entrada().inicioValidadeTabelas : r.Texto(inicio);
  if (!r.Vazio(fim)) p.FimValid = r.Texto(fim);
  return p;
}

std::string CodigoDoPlano(TLeitor& r, std::string_view campo) {
  // A missing value formats as "00000"; 42 gives "00042".
  return FormataNumeroZeros(static_cast<double>(r.Inteiro(campo).value_or(0)), 5, 0);
}

int SequencialDe(TLeitor& r, std::string_view campo) {
  std::optional<int64_t> n = r.Inteiro(campo);
  // A missing, negative or too-large value gives 0. For example, 3000000000 exceeds int and
  // returns 0.
  if (!n || *n < 0 || *n > std::numeric_limits<int>::max()) return 0;
  return static_cast<int>(*n);
}
