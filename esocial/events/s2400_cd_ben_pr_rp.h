#pragma once
// S-2400: beneficiary of a public-servant pension regime (RPPS) and the start,
// change or end of the benefit paid to that person.

#include <memory>
#include <string>

#include "esocial/core/common.h"
#include "esocial/core/evento.h"
#include "esocial/core/evento_collection.h"
#include "foundation/util/date_time.h"

struct TDadosBenef {
  TNascimento dadosNasc;
  TEndereco endereco;  // the foreign one when Exterior.PaisResid is given
};

struct TIdeBenef {
  std::string cpfBenef;
  std::string nmBenefic;
  TDadosBenef dadosBenef;
};

// A survivor's pension: the quota and the CPF of the deceased.
struct TInfoPenMorte {
  std::string idQuota;
  std::string cpfInst;
};

// The start or a change of a benefit.
class TBeneficio {
 public:
  int tpBenef = 0;
  std::string nrBenefic;
  TDateTime dtIniBenef;
  double vrBenef = 0;

  TInfoPenMorte& infoPenMorte() { return MakeOnFirstRead(FinfoPenMorte); }
  bool infoPenMorteInst() const { return FinfoPenMorte != nullptr; }

 private:
  std::unique_ptr<TInfoPenMorte> FinfoPenMorte;
};

struct TFimBeneficio {
  int tpBenef = 0;
  std::string nrBenefic;
  TDateTime dtFimBenef;
  int mtvFim = 0;
};

// Each of the three benefit groups is written only once a builder has read it.
class TInfoBeneficio {
 public:
  ::tpPlanRP tpPlanRP{};  // the field shares its type's name

  TBeneficio& iniBeneficio() { return MakeOnFirstRead(FiniBeneficio); }
  bool iniBeneficioInst() const { return FiniBeneficio != nullptr; }
  TBeneficio& altBeneficio() { return MakeOnFirstRead(FaltBeneficio); }
  bool altBeneficioInst() const { return FaltBeneficio != nullptr; }
  TFimBeneficio& fimBeneficio() { return MakeOnFirstRead(FfimBeneficio); }
  bool fimBeneficioInst() const { return FfimBeneficio != nullptr; }

 private:
  std::unique_ptr<TBeneficio> FiniBeneficio;
  std::unique_ptr<TBeneficio> FaltBeneficio;
  std::unique_ptr<TFimBeneficio> FfimBeneficio;
};

class TEvtCdBenPrRP : public TeSocialEvento {
 public:
  using TeSocialEvento::TeSocialEvento;

  bool GerarXML() override;

  TIdeEvento2 IdeEvento;
  TIdeEmpregador IdeEmpregador;
  TIdeBenef ideBenef;
  TInfoBeneficio infoBeneficio;

 private:
  void GerarIdeBenef();
  void GerarInfoBeneficio();
  // iniBeneficio and altBeneficio share their content.
  void GerarBeneficio(const std::string& grupo, TBeneficio& beneficio);
  void GerarFimBeneficio(const TFimBeneficio& fim);
};

class TS2400CollectionItem : public TEventoCollectionItem<TEvtCdBenPrRP, TTipoEvento::teS2400> {
 public:
  using TEventoCollectionItem::TEventoCollectionItem;
  TEvtCdBenPrRP& evtCdBenPrRP() { return Evento(); }
  const TEvtCdBenPrRP& evtCdBenPrRP() const { return Evento(); }
};
using TS2400Collection = TEventoCollection<TS2400CollectionItem>;
