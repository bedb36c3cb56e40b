#pragma once
// S-2190: preliminary admission record. Announces a worker's CPF, birth date
// and admission date before the full registration (S-2200) is ready.

#include <string>

#include "esocial/core/common.h"
#include "esocial/core/evento.h"
#include "esocial/core/evento_collection.h"
#include "foundation/util/date_time.h"

struct TInfoRegPrelim {
  std::string cpfTrab;
  TDateTime dtNascto;
  TDateTime dtAdm;
};

class TEvtAdmPrelim : public TeSocialEvento {
 public:
  using TeSocialEvento::TeSocialEvento;

  bool GerarXML() override;

  TIdeEvento IdeEvento;
  TIdeEmpregador IdeEmpregador;
  TInfoRegPrelim InfoRegPrelim;

 private:
  void GerarInfoRegPrelim();
};

class TS2190CollectionItem : public TEventoCollectionItem<TEvtAdmPrelim, TTipoEvento::teS2190> {
 public:
  using TEventoCollectionItem::TEventoCollectionItem;
  TEvtAdmPrelim& EvtAdmPrelim() { return Evento(); }
  const TEvtAdmPrelim& EvtAdmPrelim() const { return Evento(); }
};
using TS2190Collection = TEventoCollection<TS2190CollectionItem>;
