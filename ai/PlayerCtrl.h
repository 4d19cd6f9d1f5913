#pragma once
// Clan controllers. Declared with the virtual slots the world uses; each slot
// counts its calls until computer players are built.

#include <cstdint>
#include <memory>
#include <string>

class CClanAgent;
class CWorldAccess;
struct CClan;
class CAgentNode;
class CAiUnit;

class CPlayerCtrl {
 public:
  // Takes the access object, made for this controller alone.
  CPlayerCtrl(CWorldAccess* world, CClan* clan, int clanIndex);
  virtual ~CPlayerCtrl();  // slot 0: saves its state stream first
  CPlayerCtrl(const CPlayerCtrl&) = delete;
  CPlayerCtrl& operator=(const CPlayerCtrl&) = delete;

  virtual int ReadSection(void* file);  // slot 4
  virtual void Update();                // slot 5
  // Slot 8: whether a unit of the clan may take a target or source found at
  // the point. A person's clan takes every point.
  virtual bool MayUseSourceAt(CAgentNode* unit, int x, int y);
  // Slot 9, for an attacked unit: one without an agent gets a unit agent in
  // a new group under the clan agent, so that it fights back.
  virtual void AdoptObject(CAiUnit* unit, CAgentNode* attacker);
  virtual void AddUnit(CAiUnit* unit);          // slot 10: takes the record
  virtual void AttachObject(CAgentNode* node);  // slot 11

  int ClanIndex() const { return clanIndex_; }
  CWorldAccess* WorldAccess() const { return world_; }
  // The top agent of the clan's behaviour tree (owned), made with the
  // controller's world access in mode 0.
  CClanAgent* GetClanAgent() const { return clanAgent_; }
  // Takes a clan agent made elsewhere, deleting the held one.
  void SetClanAgent(CClanAgent* agent);

  // Calls of the stubbed slots, by name.
  static int StubCalls(const std::string& name);
  static void ResetStubCalls();
  static void CountStub(const char* name) { Count(name); }

 protected:
  static void Count(const char* name);
  CWorldAccess* world_;
  CClan* clan_;
  int clanIndex_;
  CClanAgent* clanAgent_ = nullptr;  // owned
};

class CComputerPlayer : public CPlayerCtrl {
 public:
  CComputerPlayer(CWorldAccess* world, CClan* clan, int clanIndex);
  ~CComputerPlayer() override;
  int ReadSection(void* file) override;
  void Update() override;
  bool MayUseSourceAt(CAgentNode* unit, int x, int y) override;
  void AdoptObject(CAiUnit* unit, CAgentNode* attacker) override;
  void AddUnit(CAiUnit* unit) override;
  void AttachObject(CAgentNode* node) override;
};

// The computer-player record of a unit.
class CAiUnit {
 public:
  explicit CAiUnit(CAgentNode* mailbox) : mailbox_(mailbox) {}
  CAgentNode* Mailbox() const { return mailbox_; }

 private:
  CAgentNode* mailbox_;
};
