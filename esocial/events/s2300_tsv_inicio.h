#pragma once
// S-2300 (evtTSVInicio): start of the activity of a worker without an
// employment bond, with the full worker registration.

#include <string>

#include "esocial/core/evento_collection.h"
#include "esocial/events/evento_tsv.h"

// Union officer: the bond of origin.
struct TinfoDirSind {
  int categOrig = 0;
  std::string cnpjOrigem;
  TDateTime dtAdmOrig;
  std::string matricOrig;
};

// Worker assigned by another employer.
struct TinfoTrabCedido {
  int categOrig = 0;
  std::string cnpjCednt;
  std::string matricCed;
  TDateTime dtAdmCed;
  tpTpRegTrab tpRegTrab{};
  tpTpRegPrev tpRegPrev{};
  tpInfOnus infOnus{};
};

struct TTermino {
  TDateTime dtTerm;
};

// S-2306 has a smaller group of the same name.
namespace esS2300 {

struct TinfoComplementares {
  TcargoFuncao cargoFuncao;
  TRemuneracao Remuneracao;
  TFGTS Fgts;
  TinfoDirSind infoDirSind;
  TinfoTrabCedido infoTrabCedido;
  TinfoEstagiario infoEstagiario;
};

}  // namespace esS2300

struct TinfoTSVInicio {
  tpSimNao cadIni{};
  int codCateg = 0;
  TDateTime dtInicio;
  tpNatAtividade natAtividade{};
  esS2300::TinfoComplementares infoComplementares;
  TAfastamento afastamento;
  TTermino termino;
};

class TEvtTSVInicio : public TeSocialEventoTSV {
 public:
  using TeSocialEventoTSV::TeSocialEventoTSV;

  bool GerarXML() override;

  TIdeEvento2 IdeEvento;
  TIdeEmpregador IdeEmpregador;
  TTrabalhador Trabalhador;
  TinfoTSVInicio infoTSVInicio;

 private:
  void GerarInfoTSVInicio();
  void GerarInfoComplementares(const esS2300::TinfoComplementares& info);
};

class TS2300CollectionItem : public TEventoCollectionItem<TEvtTSVInicio, TTipoEvento::teS2300> {
 public:
  using TEventoCollectionItem::TEventoCollectionItem;
  TEvtTSVInicio& EvtTSVInicio() { return Evento(); }
};
using TS2300Collection = TEventoCollection<TS2300CollectionItem>;
