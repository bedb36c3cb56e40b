/*
 * Declares the S-1280 event. Its three optional groups are held by unique pointers, which their
 * accessors pass to MakeOnFirstRead. The Inst methods only test those pointers for null, so
 * GerarXML can choose which groups to write without touching them. TS1280CollectionItem ties the
 * event to teS1280 within an event collection, and EvtInfoComplPer returns the held event.
 */
#pragma once
// S-1280 (evtInfoComplPer): complementary information of one period for the
// employer's contribution: substitution of the employer contribution, port
// operators and concurrent activities.

#include <memory>

#include "esocial/core/evento.h"
#include "esocial/core/evento_collection.h"
#include "esocial/events/s1280_info_compl_per_dados.h"

class TEvtInfoComplPer : public TeSocialEvento {
 public:
  explicit TEvtInfoComplPer(IComponenteeSocial* AVrexeSocial) : TeSocialEvento(AVrexeSocial) {}

  bool GerarXML() override;

  TIdeEvento3 IdeEvento;
  TIdeEmpregador IdeEmpregador;

  // After any call, including a plain read, infoSubstPatrInst() is true when the pointer has been
  // set, and the group is written.
  TInfoSubstPatr& InfoSubstPatr() { return MakeOnFirstRead(FInfoSubstPatr); }
  bool infoSubstPatrInst() const { return FInfoSubstPatr != nullptr; }
  TInfoSubstPatrOpPortColecao& InfoSubstPatrOpPort() {
    return MakeOnFirstRead(FInfoSubstPatrOpPort);
  }
  bool infoSubstPatrOpPortInst() const { return FInfoSubstPatrOpPort != nullptr; }
  TInfoAtivConcom& InfoAtivConcom() { return MakeOnFirstRead(FInfoAtivConcom); }
  bool infoAtivConcomInst() const { return FInfoAtivConcom != nullptr; }

 private:
  std::unique_ptr<TInfoSubstPatr> FInfoSubstPatr;
  std::unique_ptr<TInfoSubstPatrOpPortColecao> FInfoSubstPatrOpPort;
  std::unique_ptr<TInfoAtivConcom> FInfoAtivConcom;
};

class TS1280CollectionItem : public TEventoCollectionItem<TEvtInfoComplPer, TTipoEvento::teS1280> {
 public:
  using TEventoCollectionItem::TEventoCollectionItem;
  TEvtInfoComplPer& EvtInfoComplPer() { return Evento(); }
};
using TS1280Collection = TEventoCollection<TS1280CollectionItem>;
