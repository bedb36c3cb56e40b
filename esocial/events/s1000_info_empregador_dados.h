#pragma once
// Data of the employer information event S-1000: the validity period, the
// employer's registration data and the new validity of an alteration.

#include <memory>
#include <string>

#include "esocial/core/common.h"

// Certificate of a charitable entity exempt from contributions.
struct TDadosIsencao {
  std::string IdeMinLei;
  std::string NrCertif;
  TDateTime DtEmisCertif;
  TDateTime DtVencCertif;
  std::string NrProtRenov;
  TDateTime DtProtRenov;  // zero date: not written
  TDateTime DtDou;        // zero date: not written
  std::string PagDou;
};

// Federal entity responsible (public bodies).
struct TInfoEFR {
  tpSimNao ideEFR{};
  std::string cnpjEFR;
};

// The federative entity of a public body.
struct TInfoEnte {
  std::string nmEnte;
  tpuf uf{};
  int codMunic = 0;
  tpSimNao indRPPS{};
  tpIdeSubteto subteto{};
  double vrSubteto = 0;
};

// Public bodies: written only when nrSiafi is given.
struct TInfoOP {
  std::string nrSiafi;
  TInfoEFR infoEFR;
  TInfoEnte infoEnte;

  bool InfoEFRInst() const { return true; }
  bool InfoEnteInst() const { return true; }
};

struct TInfoOrgInternacional {
  tpIndAcordoIsencaoMulta IndAcordoIsenMulta{};
};

struct TSoftwareHouseCollectionItem {
  std::string CnpjSoftHouse;
  std::string NmRazao;
  std::string NmCont;
  std::string Telefone;
  std::string email;
};
using TSoftwareHouseCollection = TOwnedCollection<TSoftwareHouseCollectionItem>;

struct TSituacaoPJ {
  tpIndSitPJ IndSitPJ{};
};

struct TSituacaoPF {
  tpIndSitPF IndSitPF{};
};

class TInfoComplementares {
 public:
  TSituacaoPJ& SituacaoPJ() { return MakeOnFirstRead(FSituacaoPJ); }
  bool situacaoPJInst() const { return FSituacaoPJ != nullptr; }
  TSituacaoPF& SituacaoPF() { return MakeOnFirstRead(FSituacaoPF); }
  bool situacaoPFInst() const { return FSituacaoPF != nullptr; }

 private:
  std::unique_ptr<TSituacaoPJ> FSituacaoPJ;
  std::unique_ptr<TSituacaoPF> FSituacaoPF;
};

class TInfoCadastro {
 public:
  std::string NmRazao;
  TpClassTrib ClassTrib{};
  std::string NatJurid;
  TpIndCoop IndCoop{};
  TpIndConstr IndConstr{};
  TpIndDesFolha IndDesFolha{};
  TpIndOptRegEletron IndOptRegEletron{};
  // No option unless one is chosen: only the chosen one is ever sent.
  TpIndOpcCP IndOpcCP = TpIndOpcCP::icpNenhum;
  tpSimNao IndEntEd{};
  tpSimNao IndEtt{};
  std::string nrRegEtt;
  TContato Contato;
  TInfoOP InfoOp;
  TSoftwareHouseCollection SoftwareHouse;
  TInfoComplementares InfoComplementares;

  TDadosIsencao& DadosIsencao() { return MakeOnFirstRead(FDadosIsencao); }
  bool dadosIsencaoInst() const { return FDadosIsencao != nullptr; }
  bool infoOpInst() const { return true; }
  TInfoOrgInternacional& InfoOrgInternacional() { return MakeOnFirstRead(FInfoOrgInternacional); }
  bool infoOrgInternacionalInst() const { return FInfoOrgInternacional != nullptr; }

 private:
  std::unique_ptr<TDadosIsencao> FDadosIsencao;
  std::unique_ptr<TInfoOrgInternacional> FInfoOrgInternacional;
};

class TInfoEmpregador {
 public:
  TIdePeriodo idePeriodo;

  TInfoCadastro& infoCadastro() { return MakeOnFirstRead(FinfoCadastro); }
  bool infoCadastroInst() const { return FinfoCadastro != nullptr; }
  TIdePeriodo& novaValidade() { return MakeOnFirstRead(FnovaValidade); }
  bool novaValidadeInst() const { return FnovaValidade != nullptr; }

 private:
  std::unique_ptr<TInfoCadastro> FinfoCadastro;
  std::unique_ptr<TIdePeriodo> FnovaValidade;
};
