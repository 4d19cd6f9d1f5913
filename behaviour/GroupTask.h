#pragma once
// The part of a group task that its request messages rely on: the order
// agent that owns it, its target and the request for units still alive.
// The task classes themselves build on it.

#include <vector>

class CAgent;
class CAgentNode;
class CMsgType34;

class CGroupTask {
 public:
  explicit CGroupTask(CAgent* owner) : owner(owner) {}
  // Every request still naming the task is left without one.
  virtual ~CGroupTask();
  CGroupTask(const CGroupTask&) = delete;
  CGroupTask& operator=(const CGroupTask&) = delete;

  virtual CAgentNode* GetTarget() { return target; }
  virtual bool IsSatisfied() { return true; }

  CAgent* owner;
  CAgentNode* target = nullptr;
  float priority = 1.0f, weight = 1.0f;
  CMsgType34* pendingRequest = nullptr;

 private:
  friend class CMsgType34;
  std::vector<CMsgType34*> requests_;  // alive, naming this task
};
