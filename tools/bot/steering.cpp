#include "steering.h"

#include <cstdlib>
#include <deque>

#include "world/hero.h"

namespace {

// Tiles of detour worth more than a wait for a monster to move off the way.
constexpr int waitingWorth = 40;

}  // namespace

Spot heroAhead() {
  if (!player.walking) return Spot{player.x, player.y};
  const Spot ahead{player.x + heroStepX[player.facing], player.y + heroStepY[player.facing]};
  const Tile t = ahead.tile();
  return onMap(t) && !isBlocking(tileAt(t.x, t.y)) ? ahead : Spot{player.x, player.y};
}

Step chooseStep(const RouteMap& route, const Dangers& dangers, Tile hero) {
  const int columns = dangers.high.x - dangers.low.x + 1;
  auto slot = [&](Tile t) { return size_t((t.y - dangers.low.y) * columns + (t.x - dangers.low.x)); };
  auto onEdge = [&](Tile t) {
    return t.x == dangers.low.x || t.x == dangers.high.x || t.y == dangers.low.y || t.y == dangers.high.y;
  };
  std::vector<int> cost(dangers.tiles.size(), farAway), previous(dangers.tiles.size(), -1);
  std::deque<Tile> queue{hero};
  cost[slot(hero)] = 0;
  const bool heroSafe = !dangers.at(hero);
  const int here = route.distanceFrom(hero);
  Tile best = hero;
  int bestScore = here < farAway ? here + waitingWorth + 1 : farAway;
  int bestRest = farAway;
  Tile nearestSafe = hero;
  int nearestSafeCost = heroSafe ? 0 : farAway;
  while (!queue.empty()) {  // the costs are small and few: a queue that re-visits is enough
    const Tile t = queue.front();
    queue.pop_front();
    const int walked = cost[slot(t)];
    if (t != hero && isPad(t)) continue;  // a pad sends him on: nothing is walked from it
    for (Tile n : {Tile{t.x, t.y - 1}, Tile{t.x + 1, t.y}, Tile{t.x, t.y + 1}, Tile{t.x - 1, t.y}}) {
      if (n.x < dangers.low.x || n.x > dangers.high.x || n.y < dangers.low.y || n.y > dangers.high.y) continue;
      if (!passable(n, player.keys) || dangers.at(n)) continue;
      const int c = walked + route.costOf(n);
      if (c >= cost[slot(n)]) continue;
      cost[slot(n)] = c;
      previous[slot(n)] = int(slot(t));
      queue.push_back(n);
      if (c < nearestSafeCost) {
        nearestSafeCost = c;
        nearestSafe = n;
      }
      const int rest = route.distanceFrom(n);
      // Only a way out that ends nearer the goal than he is: walking back
      // to come round again the same way is no way round.
      if (rest >= here || !(rest == 0 || onEdge(n) || isPad(n))) continue;
      if (c + rest < bestScore || (c + rest == bestScore && rest < bestRest)) {
        bestScore = c + rest;
        bestRest = rest;
        best = n;
      }
    }
  }
  Step step{best, best != hero};
  if (!step.forward && !heroSafe) step.to = nearestSafe;
  if (step.to == hero) return step;
  // Back along the look-ahead to the first tile out of the hero's.
  size_t s = slot(step.to);
  while (previous[s] >= 0 && size_t(previous[s]) != slot(hero)) s = size_t(previous[s]);
  step.to = Tile{dangers.low.x + int(s) % columns, dangers.low.y + int(s) / columns};
  return step;
}

Tile fleeFrom(Spot from) {
  const Tile hero = from.tile();
  Tile best = hero;
  int bestDistance = nearestThreat(int16_t(from.x), int16_t(from.y));
  for (Tile n :
       {Tile{hero.x, hero.y - 1}, Tile{hero.x + 1, hero.y}, Tile{hero.x, hero.y + 1}, Tile{hero.x - 1, hero.y}}) {
    if (!passable(n, player.keys) || isPad(n)) continue;
    const int d = nearestThreat(int16_t(n.x * 16 + 8), int16_t(n.y * 16 + 8));
    if (d > bestDistance) {
      bestDistance = d;
      best = n;
    }
  }
  return best;
}

namespace {
int sign(int d) { return d > 2 ? 1 : d < -2 ? -1 : 0; }

}  // namespace

uint8_t steeringKey(Spot from, Tile next, bool hurry) {
  const Tile hero = from.tile();
  const int hx = hero.x * 16 + 8, hy = hero.y * 16 + 8;
  const int offX = from.x - hx, offY = from.y - hy;
  const bool across = next.x != hero.x;
  const bool onLine = across ? std::abs(offY) <= 3 : std::abs(offX) <= 3;
  const Tile aim = next == hero || onLine || hurry ? next : hero;
  const int dx = sign(aim.x * 16 + 8 - from.x), dy = sign(aim.y * 16 + 8 - from.y);
  return steeringKeys[dx + 1][dy + 1];
}
