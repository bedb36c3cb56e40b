/*
 * Works out the component's folders. PathSalvar and PathSchemas fill an empty field with an
 * application subfolder and keep the result, and IniServicos derives the endpoints file name.
 * GetPath builds the saved-documents folder level by level. The first GetPath call with an empty
 * OrdenacaoPath fills the level order from the Separar flags and keeps it, so a flag set later
 * adds no new kind of level until the order is cleared; the date level still reads the year, month
 * and day flags on every call. The last folder found or made is cached.
 */
#include "foundation/config/arquivos_conf.h"

#include <filesystem>

#include "foundation/config/certificados_conf.h"
#include "foundation/config/configuracoes.h"
#include "foundation/config/configuracoes_owner.h"
#include "foundation/config/web_services_conf.h"
#include "foundation/ssl/dfe_ssl.h"
#include "foundation/util/file_utils.h"
#include "foundation/util/text_utils.h"

namespace {

// The default is written back into the field, so it is computed once and every later read returns
// the same stored folder.
std::string PastaPadrao(std::string& campo, const char* subpasta) {
  if (campo.empty()) campo = ApplicationPath() + subpasta;
  campo = EnsureTrailingBackslash(campo);
  return campo;
}

// An empty level adds nothing; that is how a missing CNPJ or model name skips its folder level.
void AcrescentarNivel(std::string& pasta, const std::string& nivel, bool& acrescentou) {
  if (nivel.empty()) return;
  pasta = EnsureTrailingBackslash(pasta) + nivel;
  acrescentou = true;
}

// Strips trailing "/" but keeps a lone "/", so the literal test sees the last level: "a/b/NFe/"
// becomes "a/b/NFe".
std::string SemBarraFinal(std::string pasta) {
  while (pasta.size() > 1 && pasta.back() == '/') pasta.pop_back();
  return pasta;
}

}  // namespace

std::string TArquivosConf::PathSalvar() {
  return PastaPadrao(FPathSalvar, "Docs");
}

std::string TArquivosConf::PathSchemas() {
  return PastaPadrao(FPathSchemas, "Schemas");
}

// A set file name wins; otherwise the name comes from the WebServices group, e.g. ResourceName
// "Servicos" gives ApplicationPath + "Servicos.ini".
std::string TArquivosConf::IniServicos() const {
  if (!FIniServicos.empty()) return FIniServicos;
  return ApplicationPath() + Configuracoes().WebServices().ResourceName() + ".ini";
}

void TArquivosConf::SetSepararPorMes(bool value) {
  FSepararPorMes = value;
  // Turning the month off also turns the day off, because GetPath appends the day level only
  // inside its month branch.
  if (!value) FSepararPorDia = false;
}

void TArquivosConf::SetSepararPorDia(bool value) {
  FSepararPorDia = value;
  if (value) FSepararPorMes = true;
}

std::string TArquivosConf::GetPath(const std::string& APath, const std::string& ALiteral,
                                   const std::string& CNPJ, TDateTime Data,
                                   const std::string& ModeloDescr) {
  // A given path only has its delimiters normalized; an empty one falls back to PathSalvar.
  std::string pasta = APath.empty() ? PathSalvar() : NormalizePathDelimiters(APath);

  if (FOrdenacaoPath.empty()) {
    if (FSepararPorCNPJ) FOrdenacaoPath.push_back({opCNPJ});
    if (FSepararPorModelo) FOrdenacaoPath.push_back({opModelo});
    if (FSepararPorAno || FSepararPorMes || FSepararPorDia) FOrdenacaoPath.push_back({opData});
    if (FAdicionarLiteral) FOrdenacaoPath.push_back({opLiteral});
  }

  bool acrescentou = false;
  for (const TOrdenacaoPathItem& item : FOrdenacaoPath) {
    switch (item.Item) {
      case opCNPJ: {
        std::string digitos = OnlyDigits(CNPJ);
        // The certificate is asked only when one is set: none means no level.
        TDFeSSL* ssl = SSL();
        // The certificate's CNPJ is read only when the argument has no digits and a certificate
        // source is configured.
        if (digitos.empty() && ssl && Configuracoes().Certificados().CertificadoInformado())
          digitos = OnlyDigits(ssl->CertCNPJ());
        AcrescentarNivel(pasta, digitos, acrescentou);
        break;
      }
      case opModelo: {
        std::string modelo = ModeloDescr;
        if (modelo.empty() && Owner()) modelo = Owner()->GetNomeModeloDFe();
        AcrescentarNivel(pasta, modelo, acrescentou);
        break;
      }
      case opData: {
        // A zero date uses the component's clock (the system clock without an owner).
        TDateTime quando = Data.IsZero() ? Agora() : Data;
        int ano = 0, mes = 0, dia = 0;
        quando.DecodeDate(ano, mes, dia);
        std::string yyyy = FormatIntZeros(ano, 4), mm = FormatIntZeros(mes, 2);
        if (FSepararPorAno) AcrescentarNivel(pasta, yyyy, acrescentou);
        if (FSepararPorMes) {
          // With year and month both on, the levels are "yyyy" then "mm"; with month only, one
          // "yyyymm" level: month 3 of year Y gives Y then "03", or "Y03".
          AcrescentarNivel(pasta, FSepararPorAno ? mm : yyyy + mm, acrescentou);
          if (FSepararPorDia) AcrescentarNivel(pasta, FormatIntZeros(dia, 2), acrescentou);
        }
        break;
      }
      case opLiteral:
        // The literal is skipped when the folder text already ends with it, so an APath ending in
        // the literal does not get it twice.
        if (!ALiteral.empty() && !SemBarraFinal(pasta).ends_with(ALiteral))
          AcrescentarNivel(pasta, ALiteral, acrescentou);
        break;
      case opNenhum:
        break;
    }
  }

  // A folder that cannot be made is reported by the write that needs it (the
  // writes make a folder gone since); the last one made is not looked at again.
  std::error_code ec;
  if (!pasta.empty() && pasta != FPastaFeita) {
    // is_directory is tried first so an existing folder is not created again; FPastaFeita changes
    // only on success, so a folder that failed is tried again on the next call.
    if (std::filesystem::is_directory(pasta, ec) || std::filesystem::create_directories(pasta, ec))
      FPastaFeita = pasta;
  }
  return pasta;
}
