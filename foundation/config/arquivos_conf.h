#pragma once
// TArquivosConf: folders of a component and the folder layout of saved documents.
//
// Folders are UTF-8 texts with "/" separators (backslashes given in are converted).

#include <string>
#include <vector>

#include "foundation/config/config_types.h"
#include "foundation/config/grupo_conf.h"
#include "foundation/util/date_time.h"

struct TOrdenacaoPathItem {
  TTagOrdenacaoPath Item = opNenhum;
  std::string DisplayName() const { return TagOrdenacaoPathToText(Item); }
};

class TArquivosConf : public TGrupoConf {
 public:
  explicit TArquivosConf(TConfiguracoes& AConfiguracoes) : TGrupoConf(AConfiguracoes) {}

  // Base folder of saved files; empty reads as ApplicationPath + "Docs". Read back trimmed
  // and with a trailing "/".
  std::string PathSalvar();
  void SetPathSalvar(const std::string& value) { FPathSalvar = value; }
  // Folder of the XSD files; empty reads as ApplicationPath + "Schemas", as PathSalvar.
  std::string PathSchemas();
  void SetPathSchemas(const std::string& value) { FPathSchemas = value; }
  // Endpoints file; empty reads as ApplicationPath + WebServices.ResourceName + ".ini".
  std::string IniServicos() const;
  void SetIniServicos(const std::string& value) { FIniServicos = value; }
  // Saving of documents returned by the services.
  bool Salvar() const { return FSalvar; }
  void SetSalvar(bool value) { FSalvar = value; }

  bool AdicionarLiteral() const { return FAdicionarLiteral; }
  void SetAdicionarLiteral(bool value) { FAdicionarLiteral = value; }
  bool SepararPorCNPJ() const { return FSepararPorCNPJ; }
  void SetSepararPorCNPJ(bool value) { FSepararPorCNPJ = value; }
  bool SepararPorModelo() const { return FSepararPorModelo; }
  void SetSepararPorModelo(bool value) { FSepararPorModelo = value; }
  bool SepararPorAno() const { return FSepararPorAno; }
  void SetSepararPorAno(bool value) { FSepararPorAno = value; }
  // false also clears SepararPorDia.
  bool SepararPorMes() const { return FSepararPorMes; }
  void SetSepararPorMes(bool value);
  // true also sets SepararPorMes.
  bool SepararPorDia() const { return FSepararPorDia; }
  void SetSepararPorDia(bool value);
  // Order of the folder levels of GetPath; filled from the flags by its first call when
  // empty, and kept from then on.
  std::vector<TOrdenacaoPathItem>& OrdenacaoPath() { return FOrdenacaoPath; }

  // Builds, creates and returns the folder for saved files: APath (PathSalvar when empty)
  // followed by the levels of OrdenacaoPath: the CNPJ digits (of the argument, else of the
  // certificate when one is set), the model (ModeloDescr, else the component's model
  // name), the date levels ("yyyy", "mm" or "yyyymm", "dd"; Data 0 means now) and the
  // literal (unless the path already ends with it). Without a trailing "/" when a level
  // was appended.
  std::string GetPath(const std::string& APath, const std::string& ALiteral,
                      const std::string& CNPJ = "", TDateTime Data = TDateTime{},
                      const std::string& ModeloDescr = "");

 private:
  std::string FPathSalvar;
  std::string FPathSchemas;
  std::string FIniServicos;
  bool FSalvar = true;
  bool FAdicionarLiteral = false;
  bool FSepararPorCNPJ = false;
  bool FSepararPorModelo = false;
  bool FSepararPorAno = false;
  bool FSepararPorMes = false;
  bool FSepararPorDia = false;
  std::vector<TOrdenacaoPathItem> FOrdenacaoPath;
  std::string FPastaFeita;  // the last folder GetPath found or made
};
