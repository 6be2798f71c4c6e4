-- wrk script for the backend load run: every request is one player's signed
-- ranking request, read from the file named after "--", each thread starting
-- at its own place. With as many threads as connections, a thread's count is
-- a connection's count, so the summary shows the least-served connection.
local threads = {}

function setup(thread)
  thread:set("number", #threads)
  table.insert(threads, thread)
end

function init(args)
  paths = {}
  for line in io.lines(args[1]) do
    if line ~= "" then paths[#paths + 1] = line end
  end
  index = (number * 7919) % #paths
  responses = 0
  refused = 0
end

function request()
  index = index % #paths + 1
  return wrk.format("GET", paths[index])
end

function response(status, headers, body)
  responses = responses + 1
  if status ~= 200 or body == '{"code":"0"}' then refused = refused + 1 end
end

function done(summary, latency, requests)
  local least, refusedTotal = nil, 0
  for _, thread in ipairs(threads) do
    local count = thread:get("responses")
    if least == nil or count < least then least = count end
    refusedTotal = refusedTotal + thread:get("refused")
  end
  local responsesTotal = 0
  for _, thread in ipairs(threads) do responsesTotal = responsesTotal + thread:get("responses") end
  io.write(string.format("least_served_connection %d\nrefused_replies %d\nresponses_total %d\n", least or 0,
    refusedTotal, responsesTotal))
end
